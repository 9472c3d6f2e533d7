// Once the page has loaded, its service worker (sw.js) keeps the page's
// files, so that the game plays again without the network and installs as an
// app. Opened from disk there is no service worker to have.
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn(`the game will not play offline: ${e.message}`);
    });
  });
}
