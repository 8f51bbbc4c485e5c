// Hands the files of a level pack to the worker while it lists them. The page reads the small
// files itself, a few at a time, and passes their bytes on; a larger file is passed on as it is,
// and the worker reads it a piece at a time when its turn comes.

// The files are read this many at a time.
const ReadAtOnce = 8;
const SmallFile = 1 << 20;
// The files handed over reach at most this many maps beyond the first one that the page has not
// seen listed: more than the worker lists before it tells the page (its groups of lines), so
// that it never waits for a file that the page holds back, and few enough that the files waiting
// in the worker stay small (at most this many small files).
const AheadMaps = 48;

// The feed of one pack's files to the worker: `post(message, transfers)` posts to the worker that
// lists it.
export class PackFeed {
  constructor(post) {
    this.post = post;
    this.feeding = null;
  }

  // Feeds the maps of run `id` from `start` on: `maps` in the order listed, each with its `file`,
  // and marked `failed` where the worker gives it no file. A feed begun before is let go.
  start(id, maps, start) {
    this.feeding = { id, maps, next: start, listed: start, reading: 0 };
    this.pump(this.feeding);
  }

  // The page has seen the maps before `listed` listed.
  listed(listed) {
    if (this.feeding) {
      this.feeding.listed = listed;
      this.pump(this.feeding);
    }
  }

  stop() {
    this.feeding = null;
  }

  pump(feeding) {
    while (
      this.feeding === feeding &&
      feeding.reading < ReadAtOnce &&
      feeding.next < Math.min(feeding.maps.length, feeding.listed + AheadMaps)
    ) {
      const index = feeding.next;
      feeding.next += 1;
      const { file, failed } = feeding.maps[index];
      if (!failed) {
        feeding.reading += 1;
        arrivalOf(file).then((arrival) => {
          feeding.reading -= 1;
          if (this.feeding === feeding) {
            this.post({ type: 'file', id: feeding.id, index, ...arrival }, arrival.bytes ? [arrival.bytes] : []);
            this.pump(feeding);
          }
        });
      }
    }
  }
}

// What the worker is handed of `file`: `{ bytes }` when it holds at most SmallFile of them,
// `{ file }` when it holds more, or `{ error }` when it cannot be read. Its size is not asked for
// while it reads well: the first question of a file's size waits for the browser, file after
// file, and a read needs no size.
async function arrivalOf(file) {
  try {
    const bytes = await readSmall(file);
    return bytes ? { bytes } : { file };
  } catch {
    // The stream says only that the read failed; a read of the whole file says why.
    if (file.size > SmallFile) {
      return { file };
    }
    return file.arrayBuffer().then(
      (bytes) => ({ bytes }),
      (error) => ({ error }),
    );
  }
}

// The bytes of `file` when it holds at most SmallFile of them, else null; a read that fails
// throws.
async function readSmall(file) {
  const reader = file.stream().getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) {
      break;
    }
    total += value.length;
    if (total > SmallFile) {
      reader.cancel().catch(() => {});
      return null;
    }
    chunks.push(value);
  }
  const [first] = chunks;
  if (chunks.length === 1 && first.byteOffset === 0 && first.byteLength === first.buffer.byteLength) {
    return first.buffer;
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes.buffer;
}
