// The entries on a plane by tile bucket, so that the entries of a part of the plane are found
// without looking at the others: buckets of at least 16 tiles a side, at most 256 each way, each
// holding its entries in one run of `held`.
export class TileBuckets {
  // `drawn`: the entries on the plane of `width` x `height` tiles; `entries`: an Entries.
  constructor(width, height, entries, drawn) {
    this.entries = entries;
    this.height = Math.max(1, height);
    this.bucketWidth = Math.max(16, Math.ceil(Math.max(1, width) / 256));
    this.bucketHeight = Math.max(16, Math.ceil(this.height / 256));
    this.across = Math.ceil(Math.max(1, width) / this.bucketWidth);
    this.down = Math.ceil(this.height / this.bucketHeight);
    const buckets = this.across * this.down;
    const starts = new Int32Array(buckets + 1);
    const bucketOf = (i) =>
      Math.floor(entries.row(i) / this.bucketHeight) * this.across + Math.floor(entries.column(i) / this.bucketWidth);
    for (const i of drawn) {
      starts[bucketOf(i) + 1] += 1;
    }
    for (let b = 0; b < buckets; b += 1) {
      starts[b + 1] += starts[b];
    }
    const filled = starts.slice(0, buckets);
    const held = new Int32Array(drawn.length);
    for (const i of drawn) {
      const b = bucketOf(i);
      held[filled[b]] = i;
      filled[b] += 1;
    }
    this.starts = starts;
    this.held = held;
  }

  // The entries of the tiles from (left, top) to (right, bottom) whose section `shown` takes, at
  // most `limit` + 1 of them.
  entriesIn(left, top, right, bottom, limit, shown) {
    const found = [];
    const { entries } = this;
    const firstColumn = Math.max(0, Math.floor(left / this.bucketWidth));
    const lastColumn = Math.min(this.across - 1, Math.floor(right / this.bucketWidth));
    const firstRow = Math.max(0, Math.floor(top / this.bucketHeight));
    const lastRow = Math.min(this.down - 1, Math.floor(bottom / this.bucketHeight));
    for (let r = firstRow; r <= lastRow; r += 1) {
      for (let c = firstColumn; c <= lastColumn; c += 1) {
        const b = r * this.across + c;
        for (let at = this.starts[b]; at < this.starts[b + 1]; at += 1) {
          const i = this.held[at];
          const column = entries.column(i);
          const row = entries.row(i);
          if (column >= left && column <= right && row >= top && row <= bottom && shown(entries.section(i))) {
            found.push(i);
            if (found.length > limit) {
              return found;
            }
          }
        }
      }
    }
    return found;
  }
}
