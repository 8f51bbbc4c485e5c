// The colours the page draws onto canvases, read from the style sheet, which holds them all.

let style = null;
function read(name) {
  style ??= getComputedStyle(document.documentElement);
  return style.getPropertyValue(name).trim();
}

// The sections' colours, --colour-0 on, read once.
let colours = null;
export function sectionColours(count) {
  if (!colours) {
    colours = [];
    for (let colour = read('--colour-0'); colour !== ''; ) {
      colours.push(colour);
      colour = read(`--colour-${colours.length}`);
    }
  }
  return Array.from({ length: count }, (_, s) => colours[s] ?? '');
}

// The plan's paper, the ink of its texts, the edge of its markers, its arrow marks and its rulers.
let inks = null;
export function inkColours() {
  inks ??= {
    paper: read('--plan-paper'),
    ink: read('--ink'),
    edge: read('--edge'),
    arrow: read('--arrow-mark'),
    ruler: read('--ruler'),
  };
  return inks;
}
