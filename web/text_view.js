// The screen's text in the page's own font, for a window too small for the
// screen's letters to be read: each time the game waits for a key, the rows
// that hold text, as the screen reader gets them (layout.js shows the view
// where the screen is too small, and places it).
const view = document.getElementById('text-view');

export function showText(text) {
  view.textContent = text;
  view.scrollTop = 0;
}
