// The floor of a level pack in the browser: only what no page can skip. The chosen files are read
// on the page, eight at a time, without asking their sizes, and their bytes are handed to a
// worker, which lets them go; the run is done when the worker has had the last of them.
const worker = new Worker('floor_worker.js');
const ReadAtOnce = 8;
let chosenAt = 0;

worker.onmessage = () => {
  window.tovrikTimings = { total: performance.now() - chosenAt };
  document.body.dataset.state = 'done';
};

document.getElementById('map').addEventListener('change', (event) => {
  chosenAt = event.timeStamp;
  const files = [...event.target.files];
  event.target.value = '';
  let next = 0;
  let reading = 0;
  let handed = 0;
  const pump = () => {
    while (reading < ReadAtOnce && next < files.length) {
      const file = files[next];
      next += 1;
      reading += 1;
      file.arrayBuffer().then((bytes) => {
        reading -= 1;
        handed += 1;
        worker.postMessage({ bytes, last: handed === files.length }, [bytes]);
        pump();
      });
    }
  };
  pump();
});
