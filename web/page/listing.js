// The console text of a run, shown whole: lines are grouped in blocks that the browser lays out
// only when they come into view, so that long listings appear at once.

const LinesPerBlock = 200;

export class Listing {
  constructor(element) {
    this.element = element;
    this.text = '';
    // Where each line starts in `text`, and one more start past its end.
    this.starts = new Int32Array(1);
    this.blocks = [];
    this.lineHeight = 18;
    this.measured = false;
    this.prepared = null;
  }

  get lineCount() {
    return this.starts.length - 1;
  }

  // Makes the blocks of `text` apart from the page, to be put in by `put`: the console text of a
  // run comes before the rest of it, and the page lays it out once, with the rest.
  prepare(text) {
    const starts = [0];
    for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) {
      starts.push(at + 1);
    }
    starts.push(text.length + 1);
    const lineStarts = Int32Array.from(starts);
    const count = lineStarts.length - 1;
    if (!this.measured) {
      const styleLine = parseFloat(getComputedStyle(this.element).lineHeight);
      this.lineHeight = Number.isFinite(styleLine) ? styleLine : 18;
      this.measured = true;
    }
    const fragment = document.createDocumentFragment();
    const blocks = [];
    for (let first = 0; first < count; first += LinesPerBlock) {
      const last = Math.min(first + LinesPerBlock, count);
      const block = document.createElement('div');
      block.className = 'chunk';
      block.dataset.first = String(first);
      block.textContent = text.substring(lineStarts[first], Math.min(lineStarts[last], text.length));
      block.style.containIntrinsicSize = `auto ${(last - first) * this.lineHeight}px`;
      fragment.append(block);
      blocks.push(block);
    }
    this.prepared = { text, starts: lineStarts, blocks, fragment };
  }

  // Shows the text that `prepare` was given last.
  put() {
    const { text, starts, blocks, fragment } = this.prepared;
    this.prepared = null;
    this.text = text;
    this.starts = starts;
    this.blocks = blocks;
    // Read before the new text is in, so that asking does not lay the new text out at once.
    const scrolled = this.element.scrollTop !== 0;
    this.element.replaceChildren(fragment);
    if (scrolled) {
      this.element.scrollTop = 0;
    }
  }

  clear() {
    this.prepared = null;
    this.text = '';
    this.starts = new Int32Array(1);
    this.blocks = [];
    this.element.replaceChildren();
  }

  line(index) {
    if (!(index >= 0 && index < this.lineCount)) {
      return '';
    }
    return this.text.substring(this.starts[index], this.starts[index + 1] - 1);
  }

  // The line under a point of the screen, or -1.
  lineAt(x, y) {
    const caret = caretAt(x, y);
    if (!caret || !this.element.contains(caret.node)) {
      return -1;
    }
    const block = caret.node.parentElement?.closest('.chunk');
    if (!block) {
      return -1;
    }
    const before = caret.node.textContent.slice(0, caret.offset);
    let line = Number(block.dataset.first);
    for (let i = before.indexOf('\n'); i !== -1; i = before.indexOf('\n', i + 1)) {
      line += 1;
    }
    return line;
  }

  // Selects one line, so that it stands out, and scrolls it into the middle of the view.
  select(index) {
    const block = this.blocks[Math.floor(index / LinesPerBlock)];
    if (!block) {
      return;
    }
    const inBlock = index % LinesPerBlock;
    const text = block.firstChild;
    const start = this.starts[index] - this.starts[index - inBlock];
    const end = start + this.line(index).length;
    window.getSelection().setBaseAndExtent(text, start, text, end);
    const top = block.offsetTop + inBlock * this.lineHeight;
    this.element.scrollTop = top - this.element.clientHeight / 2;
  }
}

// The text node and offset under a point: caretRangeFromPoint where the browser has it (Chromium,
// WebKit), caretPositionFromPoint where it does not (Firefox).
function caretAt(x, y) {
  if (document.caretRangeFromPoint) {
    const range = document.caretRangeFromPoint(x, y);
    return range ? { node: range.startContainer, offset: range.startOffset } : null;
  }
  if (document.caretPositionFromPoint) {
    const position = document.caretPositionFromPoint(x, y);
    return position ? { node: position.offsetNode, offset: position.offset } : null;
  }
  return null;
}
