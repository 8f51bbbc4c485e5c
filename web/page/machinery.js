// The level's machinery as the module worked it out: its switches and triggers, which triggers
// the switches of each ID run and which IDs each trigger names, and its teleporters, secret
// teleporters and start points, read from the arrays the module laid out (see
// web/module/plan_machinery.h) by the layouts it tells. Nothing here works the wiring out again.

// A record layout as the module tells it ({ stride, fields }), as where each named number lies:
// { stride, id: 0, column: 1, ... }.
function placesOf({ stride, fields }) {
  return Object.fromEntries([['stride', stride], ...fields.map((name, at) => [name, at])]);
}

export class Machinery {
  // `parts`: the arrays the worker copied out of the module, with their `layouts` from its facts.
  constructor(parts, width) {
    this.parts = parts;
    this.width = Math.max(1, width);
    const { layouts } = parts;
    this.switchFields = placesOf(layouts.switches);
    this.triggerFields = placesOf(layouts.triggers);
    this.teleporterFields = placesOf(layouts.teleporters);
    this.secretFields = placesOf(layouts.secretTeleporters);
    this.startFields = placesOf(layouts.starts);
    this.switchCount = parts.switches.length / this.switchFields.stride;
    this.triggerCount = parts.triggers.length / this.triggerFields.stride;
    this.teleporterCount = parts.teleporters.length / this.teleporterFields.stride;
    this.secretTeleporterCount = parts.secretTeleporters.length / this.secretFields.stride;
    this.startCount = parts.starts.length / this.startFields.stride;
    // The things of each array by tile, and the switches and the teleporters in reading order,
    // made when first asked.
    this.tiles = new Map();
    this.order = null;
    this.teleporterOrder = null;
  }

  // Record `r` of `array` laid out as `places`, by the names of its numbers.
  static record(array, places, r) {
    const record = {};
    for (const [name, at] of Object.entries(places)) {
      if (name !== 'stride') {
        record[name] = array[r * places.stride + at];
      }
    }
    return record;
  }

  // Switch `s`: its ID, tile, Speed X/Y tile, type name (null when its tile is no switch), whether
  // it starts pressed (null then), whether it is found from its own tile, and its ID's group.
  switchAt(s) {
    const { switchFields } = this;
    const f = this.parts.switches;
    const at = s * switchFields.stride;
    return {
      id: f[at + switchFields.id],
      column: f[at + switchFields.column],
      row: f[at + switchFields.row],
      targetColumn: f[at + switchFields.targetColumn],
      targetRow: f[at + switchFields.targetRow],
      type: f[at + switchFields.type] < 0 ? null : this.parts.types[f[at + switchFields.type]],
      pressed: f[at + switchFields.pressed] < 0 ? null : f[at + switchFields.pressed] === 1,
      found: f[at + switchFields.found] === 1,
      group: f[at + switchFields.group],
    };
  }

  // Whether switch `s` is found from its own tile.
  found(s) {
    return this.parts.switches[s * this.switchFields.stride + this.switchFields.found] === 1;
  }

  // Trigger `t`: its tile and its logic.
  triggerAt(t) {
    const f = this.parts.triggers;
    const { triggerFields } = this;
    return { column: f[t * triggerFields.stride + triggerFields.column], row: f[t * triggerFields.stride + triggerFields.row], logic: this.parts.logics[f[t * triggerFields.stride + triggerFields.logic]] };
  }

  // Teleporter `t`: its tile, its target's, its kind's name and number, its Smarts and its colour.
  teleporterAt(t) {
    const f = Machinery.record(this.parts.teleporters, this.teleporterFields, t);
    return { ...f, kind: this.parts.teleporterKinds[f.kind] ?? 'teleporter', kindNumber: f.kind };
  }

  // Secret teleporter trigger `t`: its tile, and where it opens, leads and comes back.
  secretTeleporterAt(t) {
    return Machinery.record(this.parts.secretTeleporters, this.secretFields, t);
  }

  // Start point `g`: its tile and its player.
  startAt(g) {
    return Machinery.record(this.parts.starts, this.startFields, g);
  }

  // The triggers that name switch `s`'s ID, in the map's order.
  triggersOf(s) {
    const group = this.parts.switches[s * this.switchFields.stride + this.switchFields.group];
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

  // The records of the array named `name`, laid out as `places`, on tile (column, row), in the
  // map's order.
  on(name, places, column, row) {
    if (!this.tiles.has(name)) {
      const array = this.parts[name];
      const count = array.length / places.stride;
      this.tiles.set(name, byTile(count, (i) => array[i * places.stride + places.column], (i) => array[i * places.stride + places.row], this.width));
    }
    return this.tiles.get(name).get(row * this.width + column) ?? [];
  }

  // The switches on tile (column, row), in the map's order.
  switchesOn(column, row) {
    return this.on('switches', this.switchFields, column, row);
  }

  // The triggers on tile (column, row), in the map's order.
  triggersOn(column, row) {
    return this.on('triggers', this.triggerFields, column, row);
  }

  // The teleporters on tile (column, row), in the map's order.
  teleportersOn(column, row) {
    return this.on('teleporters', this.teleporterFields, column, row);
  }

  // The secret teleporters' triggers on tile (column, row), in the map's order.
  secretTeleportersOn(column, row) {
    return this.on('secretTeleporters', this.secretFields, column, row);
  }

  // The start points on tile (column, row), in the map's order.
  startsOn(column, row) {
    return this.on('starts', this.startFields, column, row);
  }

  // The switches in reading order: row by row, left to right, those of one tile in the map's
  // order.
  readingOrder() {
    const f = this.parts.switches;
    const { switchFields } = this;
    this.order ??= inReadingOrder(this.switchCount, (s) => f[s * switchFields.stride + switchFields.column], (s) => f[s * switchFields.stride + switchFields.row], this.width);
    return this.order;
  }

  // The teleporters and then the secret teleporters' triggers, numbered one after the other
  // (teleporter t is t, secret teleporter q is teleporterCount + q), in reading order.
  teleportersInReadingOrder() {
    if (!this.teleporterOrder) {
      const { teleporterFields, secretFields, teleporterCount } = this;
      const { teleporters, secretTeleporters } = this.parts;
      const at = (i, name) => (i < teleporterCount ? teleporters[i * teleporterFields.stride + teleporterFields[name]] : secretTeleporters[(i - teleporterCount) * secretFields.stride + secretFields[name]]);
      this.teleporterOrder = inReadingOrder(teleporterCount + this.secretTeleporterCount, (i) => at(i, 'column'), (i) => at(i, 'row'), this.width);
    }
    return this.teleporterOrder;
  }
}

// Things 0 to count - 1 in reading order: row by row, left to right, those of one tile by number.
// Each thing's tile and number are one number, so that a plain numeric sort orders them: the tiles
// of a plane (at most 2^26) above the thing's number (below 2^24).
function inReadingOrder(count, columnOf, rowOf, width) {
  const keys = new Float64Array(count);
  for (let i = 0; i < count; i += 1) {
    keys[i] = (rowOf(i) * width + columnOf(i)) * 2 ** 24 + i;
  }
  keys.sort();
  return Uint32Array.from(keys, (key) => key % 2 ** 24);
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

// A tile that a teleporter works with, as #tile-info names it: "(12,3)", or "(70,3), off the plane"
// where `holds(column, row)` says it is not on the plane.
function teleportTile(column, row, holds) {
  return `(${column},${row})${holds(column, row) ? '' : ', off the plane'}`;
}

// What #tile-info says of teleporter `which` (a teleporter, or after them a secret teleporter's
// trigger): "column 4, row 5: teleporter of colour 0, sends to (12,3)."; "column 8, row 2: secret
// teleporter trigger: opens a teleporter at (3,4) that sends to (10,10); the way back appears at
// (12,12)."
export function describeTeleporter(machinery, which, holds) {
  if (which < machinery.teleporterCount) {
    const t = machinery.teleporterAt(which);
    const unknown = t.kindNumber === machinery.parts.teleporterKinds.length - 1 ? ` (Smarts ${t.smarts})` : '';
    return `column ${t.column}, row ${t.row}: ${t.kind}${unknown} of colour ${t.colour}, sends to ${teleportTile(t.targetColumn, t.targetRow, holds)}.`;
  }
  const q = machinery.secretTeleporterAt(which - machinery.teleporterCount);
  const open = teleportTile(q.openColumn, q.openRow, holds);
  const target = teleportTile(q.targetColumn, q.targetRow, holds);
  const back = teleportTile(q.backColumn, q.backRow, holds);
  return `column ${q.column}, row ${q.row}: secret teleporter trigger: opens a teleporter at ${open} that sends to ${target}; the way back appears at ${back}.`;
}

// What the plan says of the start points on tile (column, row): "start point of player 0", one
// after another; empty where there is none.
export function describeStarts(machinery, column, row) {
  return machinery
    .startsOn(column, row)
    .map((g) => {
      const { player } = machinery.startAt(g);
      return `start point of player ${player}${player >= 0 && player <= 3 ? '' : ' (the game has players 0 to 3)'}`;
    })
    .join('; ');
}
