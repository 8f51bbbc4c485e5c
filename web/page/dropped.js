// The maps of a drop: files dropped as they are, and every .wwd in a dropped folder and its
// subfolders, named by its path within the folder.
import { isMapName } from './map_files.js';

function fileOf(entry) {
  return new Promise((resolve, reject) => entry.file(resolve, reject));
}

// Every entry of a folder: its reader hands them out a batch at a time until a batch is empty.
async function entriesOf(folder) {
  const reader = folder.createReader();
  const all = [];
  for (;;) {
    const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) {
      return all;
    }
    all.push(...batch);
  }
}

// The maps within `folder`, each named by its path below `base` (which ends with a slash).
async function mapsIn(folder, base, maps) {
  for (const entry of await entriesOf(folder)) {
    if (entry.isDirectory) {
      await mapsIn(entry, base, maps);
    } else if (entry.isFile && isMapName(entry.name)) {
      const file = await fileOf(entry);
      const argument = entry.fullPath.startsWith(base) ? entry.fullPath.slice(base.length) : entry.name;
      maps.push({ file, argument });
    }
  }
}

// The maps of `transfer`; null when folders were dropped that hold no map. The folders' entries
// are taken at once, while the drop's data can still be read.
export async function droppedMaps(transfer) {
  const entries = [...transfer.items]
    .filter((item) => item.kind === 'file')
    .map((item) => item.webkitGetAsEntry?.() ?? null);
  if (!entries.some((entry) => entry?.isDirectory)) {
    return [...transfer.files].map((file) => ({ file, argument: file.name }));
  }
  const maps = [];
  // One folder alone is named as the folder button names it: by the paths within it.
  const lone = entries.length === 1;
  for (const entry of entries) {
    if (entry?.isDirectory) {
      await mapsIn(entry, lone ? `${entry.fullPath}/` : '/', maps);
    } else if (entry?.isFile) {
      maps.push({ file: await fileOf(entry), argument: entry.name });
    }
  }
  return maps.length > 0 ? maps : null;
}
