// Reads the floor page's files, eight at a time, lets their bytes go, and answers once the last
// of them has been read.
const ReadAtOnce = 8;

self.onmessage = (event) => {
  const files = event.data;
  let next = 0;
  let read = 0;
  const pump = () => {
    while (next < files.length && next - read < ReadAtOnce) {
      const file = files[next];
      next += 1;
      file.arrayBuffer().then(() => {
        read += 1;
        if (read === files.length) {
          self.postMessage('done');
        }
        pump();
      });
    }
  };
  if (files.length === 0) {
    self.postMessage('done');
  }
  pump();
};
