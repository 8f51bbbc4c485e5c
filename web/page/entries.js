// The entries of one run, read from the listing as the module holds it: each section's entries
// in the module's own layout, one after another, with each entry's item name and the console line
// where it is listed.

// The look of an entry whose note is not known.
const NoNote = { text: '', hidden: false, megaphone: false };

export class Entries {
  // `bytes`: the sections' entries; `items`: each entry's item as a place in `plan.items`; `plan`:
  // the layout of an entry, the item names and, per section, how many entries it has and the
  // console line of its first; `notes`: what each note means, by its number, as the module tells
  // it.
  constructor(bytes, plan, items = new Uint16Array(0), notes = []) {
    const { size, number, column, row, note } = plan.entry;
    this.signed = new Int32Array(bytes);
    this.unsigned = new Uint32Array(bytes);
    this.bytes = new Uint8Array(bytes);
    this.stride = size / 4;
    this.size = size;
    this.numberAt = number / 4;
    this.columnAt = column / 4;
    this.rowAt = row / 4;
    this.noteAt = note ?? -1;
    this.items = items;
    this.notes = notes;
    this.itemNames = plan.items ?? [];
    this.count = bytes.byteLength / size;
    this.sectionOf = new Uint8Array(this.count);
    // Each section's entries stand on console lines one after another, from its first entry's.
    this.firstOf = [];
    this.firstLineOf = [];
    this.countOf = [];
    let index = 0;
    plan.sections.forEach((section, s) => {
      this.firstOf.push(section.count > 0 ? index : -1);
      this.firstLineOf.push(section.firstLine);
      this.countOf.push(section.count);
      this.sectionOf.fill(s, index, index + section.count);
      index += section.count;
    });
  }

  static none() {
    return new Entries(new ArrayBuffer(0), { entry: { size: 4, number: 0, column: 0, row: 0 }, sections: [] });
  }

  section(index) {
    return this.sectionOf[index];
  }
  number(index) {
    return this.signed[index * this.stride + this.numberAt];
  }
  column(index) {
    return this.unsigned[index * this.stride + this.columnAt];
  }
  row(index) {
    return this.unsigned[index * this.stride + this.rowAt];
  }
  // What the entry's note means: { text, hidden, megaphone }.
  look(index) {
    return this.noteAt < 0 ? NoNote : (this.notes[this.bytes[index * this.size + this.noteAt]] ?? NoNote);
  }
  item(index) {
    return index < this.items.length ? this.itemNames[this.items[index]] ?? '' : '';
  }
  line(index) {
    const s = this.sectionOf[index];
    return this.firstLineOf[s] + (index - this.firstOf[s]);
  }

  // The entry listed on console line `line`, or -1.
  entryOnLine(line) {
    for (let s = 0; s < this.countOf.length; s += 1) {
      const place = line - this.firstLineOf[s];
      if (place >= 0 && place < this.countOf[s]) {
        return this.firstOf[s] + place;
      }
    }
    return -1;
  }
}
