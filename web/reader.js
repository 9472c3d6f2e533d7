// The live region: what a screen reader says. Each time the game waits for
// a key it gives the text to read (the screen's, its footer or prompt only
// the first time in a game), said once, as a new paragraph, so that the same
// text is read again.
const reader = document.getElementById('reader');

export function say(text) {
  const p = document.createElement('p');
  p.textContent = text;
  reader.replaceChildren(p);
}

// What the live region holds now.
export const readerText = () => reader.textContent;
