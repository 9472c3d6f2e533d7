// The player's keys and clicks on the game: a key pressed becomes the PC's
// bytes (keys.js), handed to the typematic, which repeats them while the key
// is held; a click gives the game the keyboard back; a key or a click also
// starts the speaker (a browser sounds only after a gesture).
import {hideTurnHint} from './layout.js';
import {pcKeyBytes} from './keys.js';
import {showTouchKeys} from './touch.js';

const game = document.getElementById('game');

// keyboard() is the PC's keyboard once the game has loaded (null before);
// typematic takes the keys held down; playing() says whether a game is on.
export function listenToKeys({keyboard, typematic, speaker, playing}) {
  game.addEventListener('keydown', (ev) => {
    speaker.start();
    hideTurnHint();
    const pc = keyboard();
    const bytes = pc ? pcKeyBytes(ev, pc) : null;
    if (bytes === null) return;
    ev.preventDefault();
    if (ev.repeat || !playing()) return;
    if (bytes.length) typematic.down(ev.code || ev.key, bytes);
  });
  game.addEventListener('keyup', (ev) => typematic.up(ev.code || ev.key));
  game.addEventListener('blur', () => typematic.stop());
  // A click anywhere on the black gives the game the keyboard back.
  game.addEventListener('pointerdown', (ev) => {
    if (ev.pointerType === 'touch') showTouchKeys();
    speaker.start();
    game.focus();
  });
  // A long press on the screen is no request to save a picture.
  game.addEventListener('contextmenu', (ev) => ev.preventDefault());
}
