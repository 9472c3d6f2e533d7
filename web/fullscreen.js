// The full screen button, shown where the browser has full screen; on a
// touch screen it also asks for landscape, where the browser lets a page
// turn itself.
import {layout} from './layout.js';

const $ = (id) => document.getElementById(id);
const game = $('game');
const fullButton = $('fullscreen');
const touchKeys = $('touch-keys');

export function offerFullScreen() {
  const root = document.documentElement;
  const requestFull = root.requestFullscreen || root.webkitRequestFullscreen;
  const fullElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  if (requestFull && (document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
    fullButton.hidden = false;
  }
  fullButton.addEventListener('click', async () => {
    try {
      if (fullElement()) {
        await (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      } else {
        await requestFull.call(root);
        if (!touchKeys.hidden && screen.orientation && screen.orientation.lock) {
          await screen.orientation.lock('landscape').catch(() => {});
        }
      }
    } catch (e) {
      // Refused (no gesture, a frame without the permission): the page stays as it is.
    }
    game.focus();
  });
  const fullChanged = () => {
    fullButton.setAttribute('aria-pressed', String(fullElement() !== null));
    layout();
  };
  document.addEventListener('fullscreenchange', fullChanged);
  document.addEventListener('webkitfullscreenchange', fullChanged);
}
