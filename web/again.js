// The end of a game: the button "Hrať znova" that starts another, and a key
// held down through the last pages kept from pressing it.
const againBox = document.getElementById('again-box');
const againButton = document.getElementById('again');

// The end and its button take only a key pressed after they appeared: a key
// held down through the last pages (its repeats turn them, as on the PC)
// does not also press "Hrať znova" behind the player's back.
let freshKeys = null;
const keyName = (ev) => ev.code || ev.key;

export function guardAgainFromHeldKeys() {
  window.addEventListener('keydown', (ev) => {
    if (freshKeys === null) return;
    if (!ev.repeat) freshKeys.add(keyName(ev));
    else if (!freshKeys.has(keyName(ev))) ev.preventDefault();
  }, true);
  window.addEventListener('keyup', (ev) => {
    if (freshKeys !== null && !freshKeys.has(keyName(ev))) ev.preventDefault();
  }, true);
}

// Shows the button, with the focus on it, and resolves once it is pressed.
export function waitForAgain() {
  return new Promise((resolve) => {
    freshKeys = new Set();
    againBox.hidden = false;
    againButton.focus();
    againButton.addEventListener('click', () => {
      againBox.hidden = true;
      freshKeys = null;
      resolve();
    }, {once: true});
  });
}
