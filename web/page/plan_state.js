// What the plan's drawing, keys, tip and marks keep between their calls, handed to them by the
// plan that owns it.

export class PlanState {
  constructor() {
    // The zoom's tile size in CSS pixels, as the stage was last laid out.
    this.tile = 0;
    // The tile the line above the plan tells of, as "column,row".
    this.described = '';
    // Each entry's place in reading order, once looked for.
    this.orderOf = new Map();
    // The layer of marks over the tiles, or null.
    this.marks = null;
  }
}
