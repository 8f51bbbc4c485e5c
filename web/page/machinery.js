// The level's machinery as the module worked it out: its switches and triggers, which triggers
// the switches of each ID run and which IDs each trigger names, read from the arrays the module
// laid out (see web/module/plan_machinery.h). Nothing here works the wiring out again.

const SwitchFields = 9;
const TriggerFields = 3;

export class Machinery {
  constructor(parts, width) {
    this.parts = parts;
    this.width = Math.max(1, width);
    this.switchCount = parts.switches.length / SwitchFields;
    this.triggerCount = parts.triggers.length / TriggerFields;
    // The switches and triggers by tile, and the switches in reading order, made when first asked.
    this.switchTiles = null;
    this.triggerTiles = null;
    this.order = null;
  }

  // Switch `s`: its ID, tile, Speed X/Y tile, type name (null when its tile is no switch), whether
  // it starts pressed (null then), whether it is found from its own tile, and its ID's group.
  switchAt(s) {
    const f = this.parts.switches.subarray(s * SwitchFields, (s + 1) * SwitchFields);
    return {
      id: f[0],
      column: f[1],
      row: f[2],
      targetColumn: f[3],
      targetRow: f[4],
      type: f[5] < 0 ? null : this.parts.types[f[5]],
      pressed: f[6] < 0 ? null : f[6] === 1,
      found: f[7] === 1,
      group: f[8],
    };
  }

  // Whether switch `s` is found from its own tile.
  found(s) {
    return this.parts.switches[s * SwitchFields + 7] === 1;
  }

  // Trigger `t`: its tile and its logic.
  triggerAt(t) {
    const f = this.parts.triggers;
    return { column: f[t * TriggerFields], row: f[t * TriggerFields + 1], logic: this.parts.logics[f[t * TriggerFields + 2]] };
  }

  // The triggers that name switch `s`'s ID, in the map's order.
  triggersOf(s) {
    const group = this.parts.switches[s * SwitchFields + 8];
    if (group < 0 || this.parts.groupTriggerStarts.length === 0) {
      return new Uint32Array(0);
    }
    const { groupTriggerStarts, groupTriggers } = this.parts;
    return groupTriggers.subarray(groupTriggerStarts[group], groupTriggerStarts[group + 1]);
  }

  // The switches whose IDs trigger `t` names, each once, in the map's order of its names.
  switchesNaming(t) {
    const { triggerGroupStarts, triggerGroups, groupSwitchStarts, groupSwitches } = this.parts;
    const named = [];
    for (let g = triggerGroupStarts[t]; g < triggerGroupStarts[t + 1]; g += 1) {
      const group = triggerGroups[g];
      for (let m = groupSwitchStarts[group]; m < groupSwitchStarts[group + 1]; m += 1) {
        named.push(groupSwitches[m]);
      }
    }
    return [...new Set(named)];
  }

  // Whether trigger `t` names no switch's ID.
  namesNone(t) {
    return this.parts.triggerGroupStarts[t] === this.parts.triggerGroupStarts[t + 1];
  }

  // The switches on tile (column, row), in the map's order.
  switchesOn(column, row) {
    this.switchTiles ??= byTile(this.switchCount, (s) => this.parts.switches[s * SwitchFields + 1], (s) => this.parts.switches[s * SwitchFields + 2], this.width);
    return this.switchTiles.get(row * this.width + column) ?? [];
  }

  // The triggers on tile (column, row), in the map's order.
  triggersOn(column, row) {
    this.triggerTiles ??= byTile(this.triggerCount, (t) => this.parts.triggers[t * TriggerFields], (t) => this.parts.triggers[t * TriggerFields + 1], this.width);
    return this.triggerTiles.get(row * this.width + column) ?? [];
  }

  // The switches in reading order: row by row, left to right, those of one tile in the map's
  // order. Each switch's tile and number are one number, so that a plain numeric sort orders them:
  // the tiles of a plane (at most 2^26) above the switch's number (below 2^24).
  readingOrder() {
    if (!this.order) {
      const f = this.parts.switches;
      const keys = new Float64Array(this.switchCount);
      for (let s = 0; s < this.switchCount; s += 1) {
        keys[s] = (f[s * SwitchFields + 2] * this.width + f[s * SwitchFields + 1]) * 2 ** 24 + s;
      }
      keys.sort();
      this.order = Uint32Array.from(keys, (key) => key % 2 ** 24);
    }
    return this.order;
  }
}

// Things 0 to count - 1 by their tile, as lists of them by row * width + column.
function byTile(count, columnOf, rowOf, width) {
  const tiles = new Map();
  for (let i = 0; i < count; i += 1) {
    const key = rowOf(i) * width + columnOf(i);
    const list = tiles.get(key);
    if (list) {
      list.push(i);
    } else {
      tiles.set(key, [i]);
    }
  }
  return tiles;
}

// What #tile-info says of switch `s`: "column 41, row 58: up-down switch 10554, starts pressed;
// runs 3 triggers: (40,60), (42,60), (44,60)."
export function describeSwitch(machinery, s) {
  const wired = machinery.switchAt(s);
  const triggers = machinery.triggersOf(s);
  const what = wired.type === null ? `switch ${wired.id} on a tile that is no switch` : `${wired.type} switch ${wired.id}, ${wired.pressed ? 'starts pressed' : 'starts unpressed'}`;
  const notFound = wired.found ? '' : ', not found from its own tile';
  const tiles = Array.from(triggers, (t) => {
    const { column, row } = machinery.triggerAt(t);
    return `(${column},${row})`;
  });
  const runs = triggers.length === 0 ? 'runs no trigger' : `runs ${triggers.length} ${triggers.length === 1 ? 'trigger' : 'triggers'}: ${tiles.join(', ')}`;
  const target = wired.targetColumn === wired.column && wired.targetRow === wired.row ? '' : `; changes the tile (${wired.targetColumn},${wired.targetRow})`;
  return `column ${wired.column}, row ${wired.row}: ${what}${notFound}; ${runs}${target}.`;
}

// What #tile-info says of the triggers on a tile: each with the switches that name it.
export function describeTriggers(machinery, column, row, triggers) {
  const parts = triggers.map((t) => {
    const { logic } = machinery.triggerAt(t);
    const switches = machinery.switchesNaming(t).map((s) => {
      const wired = machinery.switchAt(s);
      return `${wired.type ?? 'unknown'} switch ${wired.id} at (${wired.column},${wired.row})`;
    });
    return switches.length === 0 ? `${logic} that names no switch` : `${logic} run by ${switches.join(', ')}`;
  });
  return `column ${column}, row ${row}: ${parts.join('; ')}.`;
}
