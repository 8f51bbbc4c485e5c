#pragma once

#include <cstddef>
#include <vector>

// The most things of one kind that a finding names; its count tells of them all.
constexpr std::size_t FindingNamed = 100;

// How many things of one kind there are, and the first FindingNamed of them.
template <typename Thing> struct FirstNamed {
    std::vector<Thing> named;
    std::size_t count = 0;

    template <typename Make> void Add(Make make)
    {
        if (named.size() < FindingNamed) {
            // Room for all it names at once, so that none is moved as the first hundred come.
            if (named.empty()) {
                named.reserve(FindingNamed);
            }
            named.push_back(make());
        }
        ++count;
    }
};
