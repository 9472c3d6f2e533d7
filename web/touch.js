// The touch keys: a strip of buttons for a screen without a keyboard (the
// digits and letters the game asks for, and Ďalej for the page key), shown at
// the first touch, or at once where the main pointer is a finger; the sound
// and full screen buttons move in among them.
import {hideTurnHint, layout} from './layout.js';

const $ = (id) => document.getElementById(id);
const game = $('game');
const touchKeys = $('touch-keys');

export function showTouchKeys() {
  if (!touchKeys.hidden) return;
  touchKeys.hidden = false;
  touchKeys.append($('mute'), $('fullscreen'));
  layout();
}

// A touch key gives its letter or digit; the page key gives Enter.
const touchKeyBytes = (b) => (b.dataset.key === 'page' ? [13] : [b.dataset.key.charCodeAt(0)]);

// Shows the touch keys when their time comes. Their bytes go to the game's
// key buffer while a game is played (playing() says so); a touch of one also
// starts the speaker, as a key does.
export function listenToTouchKeys({keys, speaker, playing}) {
  window.addEventListener('touchstart', showTouchKeys, {passive: true, once: true});
  if (window.matchMedia('(pointer: coarse)').matches) showTouchKeys();

  touchKeys.addEventListener('pointerdown', (ev) => {
    const b = ev.target.closest('button[data-key]');
    if (!b) return;
    ev.preventDefault();  // the game keeps the focus
    speaker.start();
    hideTurnHint();
    if (!playing()) return;
    keys.push(touchKeyBytes(b));
  });
  // Screen readers press buttons with a click, without a pointer.
  touchKeys.addEventListener('click', (ev) => {
    const b = ev.target.closest('button[data-key]');
    if (!b || ev.detail !== 0 || !playing()) return;
    keys.push(touchKeyBytes(b));
    game.focus();
  });
}
