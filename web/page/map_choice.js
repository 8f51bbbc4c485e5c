// Where the page takes maps from: the file button, the folder button (every map in the folder and
// its subfolders, named by its path within the folder) and a drop anywhere on the page.
import { droppedMaps } from './dropped.js';
import { NoMapInFolder, isMapName } from './map_files.js';

// Hands the maps chosen to `run(maps, at)`, each as { file, argument }, with the time of the event
// that chose them; `status` is the PageStatus, which tells of a folder without a map.
export function takeMaps({ fileButton, folderButton }, status, run) {
  fileButton.addEventListener('change', (event) => {
    run(
      [...event.target.files].map((file) => ({ file, argument: file.name })),
      event.timeStamp,
    );
    event.target.value = '';
  });

  folderButton.addEventListener('change', (event) => {
    const maps = [...event.target.files]
      .filter((file) => isMapName(file.name))
      .map((file) => ({ file, argument: file.webkitRelativePath.split('/').slice(1).join('/') || file.name }));
    event.target.value = '';
    if (maps.length === 0) {
      status.set('error', NoMapInFolder, true);
      return;
    }
    run(maps, event.timeStamp);
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) {
      document.body.classList.remove('dragging');
    }
  });
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    if (status.state === 'unavailable') {
      return;
    }
    const maps = await droppedMaps(event.dataTransfer);
    if (maps === null) {
      status.set('error', NoMapInFolder, true);
      return;
    }
    run(maps, event.timeStamp);
  });
}
