// The mark of an arrow tile's direction, as the plan's layer and its picture draw it: an arrow
// that points up, turned to the tile's direction, and a dot for a current.

// The arrow's outline in tile units, round the tile's centre.
export const ArrowPoints = [
  [0, -0.34],
  [0.3, 0.06],
  [0.11, 0.06],
  [0.11, 0.32],
  [-0.11, 0.32],
  [-0.11, 0.06],
  [-0.3, 0.06],
];
export const CurrentRadius = 0.22;

// The arrows' directions as the module numbers them (up, down, left, right), as the turn of the
// mark in radians; a direction past them is the current, which has no turn.
export const ArrowTurns = [0, Math.PI, -Math.PI / 2, Math.PI / 2];

// The arrow's outline as an SVG path.
export const arrowPath = `M${ArrowPoints.map(([x, y]) => `${x},${y}`).join(' L')} Z`;

// The turn of direction `direction` in whole degrees from 0 to 359, or undefined for a current.
export function turnDegrees(direction) {
  const turn = ArrowTurns[direction];
  return turn === undefined ? undefined : (Math.round((turn * 180) / Math.PI) + 360) % 360;
}
