// The live region: what a screen reader says. Each time the game waits for
// a key it gets the screen's text once, as a new paragraph, so that the same
// text is read again.
const reader = document.getElementById('reader');
const FOOTER = '< Ak si si prečítal stlač klávesu. >';
const PROMPT = '??? -';

// Tails the reader has said in this game.
let said = new Set();

function sayOnce(text, tail) {
  if (!text.endsWith(`\n${tail}`)) return text;
  if (!said.has(tail)) {
    said.add(tail);
    return text;
  }
  return text.slice(0, -(tail.length + 1));
}

export function say(text) {
  const p = document.createElement('p');
  p.textContent = text;
  reader.replaceChildren(p);
}

// The game stops to wait for a key with this text on the screen. The footer
// and the prompt are read the first time in a game only: the game's
// description says how to go on.
export function sayWaiting(text) {
  say(sayOnce(sayOnce(text, FOOTER), PROMPT));
}

// A new game: its first footer and prompt are read again.
export function newGame() {
  said = new Set();
}

// What the live region holds now.
export const readerText = () => reader.textContent;
