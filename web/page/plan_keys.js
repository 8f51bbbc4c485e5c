// The plan by keyboard: `+` and `-` zoom, the arrow keys, Home and End go from entry to entry in
// reading order past the sections not shown, Enter and Space choose the entry, `s` and `S` choose
// the next and the previous switch in reading order, its links drawn, `t` and `T` the next and the
// previous teleporter; from the plan zoomed out too far for markers, a key goes to the current
// entry's marker.
import { SmallestMarked } from './plan_drawing.js';

// What a key pressed on the plan does; `state` is the plan's PlanState.
export function onPlanKey(plan, state, event) {
  if (event.key === '+' || event.key === '=') {
    event.preventDefault();
    plan.setZoom(plan.zoom + 1);
    return;
  }
  if (event.key === '-' || event.key === '_') {
    event.preventDefault();
    plan.setZoom(plan.zoom - 1);
    return;
  }
  if ((event.key === 's' || event.key === 'S') && !event.ctrlKey && !event.metaKey && !event.altKey) {
    event.preventDefault();
    plan.stepSwitch(event.key === 's' ? 1 : -1);
    return;
  }
  if ((event.key === 't' || event.key === 'T') && !event.ctrlKey && !event.metaKey && !event.altKey) {
    event.preventDefault();
    plan.stepTeleporter(event.key === 't' ? 1 : -1);
    return;
  }
  const marker = event.target.closest?.('.marker');
  if (!marker) {
    const keys = ['Enter', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'Home', 'End'];
    if (event.target === plan.parts.view && plan.current >= 0 && keys.includes(event.key)) {
      // From the plan zoomed out too far for markers, to the current entry's marker.
      event.preventDefault();
      plan.setZoom(plan.steps.findIndex((size) => size >= SmallestMarked));
      plan.makeCurrent(plan.current, true);
    }
    return;
  }
  const index = Number(marker.dataset.entry);
  if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    plan.onChoose(index);
    return;
  }
  const moves = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1, Home: -Infinity, End: Infinity };
  if (!(event.key in moves)) {
    return;
  }
  event.preventDefault();
  const order = plan.readingOrder();
  const move = moves[event.key];
  let place = Number.isFinite(move) ? placeInOrder(plan, state, index) + move : move < 0 ? 0 : order.length - 1;
  // Entries of sections that are not shown are passed over.
  while (place >= 0 && place < order.length && plan.hiddenSections.has(plan.entries.section(order[place]))) {
    place += move > 0 ? 1 : -1;
  }
  if (place >= 0 && place < order.length) {
    state.orderOf.set(order[place], place);
    plan.makeCurrent(order[place], true);
  }
}

// The place of entry `index` in reading order, looked for once.
export function placeInOrder(plan, state, index) {
  const order = plan.readingOrder();
  if (!state.orderOf.has(index)) {
    state.orderOf.set(index, order.indexOf(index));
  }
  return state.orderOf.get(index);
}
