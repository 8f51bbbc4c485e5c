// The floor of a level pack in the browser: only what no page can skip. The chosen files are
// handed to a worker in one message, as the File objects themselves, so that the page reads
// nothing and copies no bytes; the run is done when the worker has read the last of them.
const worker = new Worker('floor_worker.js');
let chosenAt = 0;

worker.onmessage = () => {
  window.tovrikTimings = { total: performance.now() - chosenAt };
  document.body.dataset.state = 'done';
};

document.getElementById('map').addEventListener('change', (event) => {
  chosenAt = event.timeStamp;
  const files = [...event.target.files];
  event.target.value = '';
  worker.postMessage(files);
});
