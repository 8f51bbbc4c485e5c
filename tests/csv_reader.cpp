/*
 * Splits a CSV text into records in one pass from left to right, with a single index that the
 * field and record steps share. Each turn of the outer loop reads one field; a comma after it goes
 * on with the same record, and CR LF closes the record. Broken text is reported as a test failure,
 * and where reading cannot go on the records finished so far are returned.
 */
#include "csv_reader.h"

#include <gtest/gtest.h>

namespace testing_support {

std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '"') {
            // A quoted field runs to the quote that is not doubled.
            for (++at;; ++at) {
                if (at >= text.size()) {
                    ADD_FAILURE() << "a quoted field does not end";
                    return records;
                }
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field.push_back('"');
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                field.push_back(text[at]);
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                EXPECT_NE(text[at], '"') << "a quote inside an unquoted field at " << at;
                field.push_back(text[at++]);
            }
        }
        record.push_back(std::move(field));
        field.clear();
        if (at < text.size() && text[at] == ',') {
            ++at;
            // A comma promises one more field, but the loop stops at the end of the text and would
            // never read it, so the fault is reported here.
            if (at == text.size()) {
                ADD_FAILURE() << "the text ends after a comma";
            }
            continue;
        }
        if (text.compare(at, 2, "\r\n") != 0) {
            ADD_FAILURE() << "a record does not end in CR LF at " << at;
            return records;
        }
        at += 2;
        records.push_back(std::move(record));
        record.clear();
    }
    EXPECT_TRUE(record.empty()) << "the last record does not end in CR LF";
    return records;
}

} // namespace testing_support
