// Takes the floor page's files and answers once the last of them has come.
self.onmessage = (event) => {
  if (event.data.last) {
    self.postMessage('done');
  }
};
