// Where everything stands in the window: the screen as large as it fits at a
// VGA monitor's 4:3, in whole device pixels, and around it the buttons, the
// touch keys, the end's button, the hint to turn a phone and, in a window too
// small for the screen's letters, the screen's text.
import {legible, screenGeometry} from './vga.js';

const $ = (id) => document.getElementById(id);
const frame = $('frame');
const touchKeys = $('touch-keys');
const againBox = $('again-box');
const controls = $('controls');
const turnHint = $('turn-hint');
const textView = $('text-view');

// The screen, once the font has loaded; until then the layout places the
// empty frame alone.
let vga = null;

// The display's pixels to a CSS pixel. chromium and Firefox count the
// page's zoom in devicePixelRatio; WebKitGTK does not (zoomed in, its CSS pixels
// grow and devicePixelRatio stays), and it is the engine that cannot tell a
// page its device pixels (no devicePixelContentBoxSize): there the zoom is
// the window's width over the viewport's. A ratio within 5 % of 1 is the
// window's own edges, not a zoom (the browsers' zoom steps are 10 % apart at
// least); in a frame the window is another page's, and nothing is known.
const zoomInRatio = typeof ResizeObserverEntry !== 'undefined' &&
                    'devicePixelContentBoxSize' in ResizeObserverEntry.prototype;

function deviceRatio() {
  const dpr = window.devicePixelRatio || 1;
  if (zoomInRatio || window.top !== window.self || !window.visualViewport || !window.outerWidth) return dpr;
  const zoom = window.outerWidth / (window.visualViewport.width * window.visualViewport.scale);
  return Math.abs(zoom - 1) < 0.05 ? dpr : dpr * zoom;
}

// The screen fills the window at a VGA monitor's 4:3, in whole device
// pixels. The buttons stand in the black beside it where there is room,
// else in a strip of their own above it; the touch keys (which take the
// buttons in among them) have a strip below it, or on a wide window a
// column beside it. Where the screen comes out too small for its letters to
// be read, the screen's text stands below it (in a window taller than wide)
// or beside it, in the page's own font.
export function layout() {
  const dpr = deviceRatio();
  const touch = !touchKeys.hidden;
  // A phone on its side: the touch keys stand beside the screen, which gets
  // the whole height.
  touchKeys.classList.toggle('beside', touch && window.innerWidth > window.innerHeight * 1.7);
  const beside = touchKeys.classList.contains('beside');
  const w = window.innerWidth - (beside ? touchKeys.offsetWidth : 0);
  let h = window.innerHeight - (touch && !beside ? touchKeys.offsetHeight : 0);
  let bar = 0;
  const barAbove = () => {
    controls.classList.remove('beside');
    bar = controls.offsetHeight + 8;
  };
  if (!touch) {
    controls.classList.add('beside');
    const g = screenGeometry(Math.round(w * dpr), Math.floor(h * dpr));
    if ((w - g.width / dpr) / 2 < controls.offsetWidth + 8) barAbove();
  }
  // Beside a screen too small to read, the buttons stand above both.
  const reading = !legible(screenGeometry(Math.round(w * dpr), Math.floor((h - bar) * dpr)));
  if (reading && !touch && bar === 0) barAbove();
  h -= bar;
  // The room the screen takes: all of it, or with the text below it the
  // upper part (the text gets at least 45 % of the height), or with the text
  // beside it the left 40 %.
  const textBelow = reading && h >= w;
  const roomW = reading && !textBelow ? Math.floor(w * 0.4) : w;
  const roomH = textBelow ? Math.floor(h * 0.55) : h;
  const g = screenGeometry(Math.round(roomW * dpr), Math.floor(roomH * dpr));
  g.width = exact(g.width, dpr);
  g.height = exact(g.height, dpr);
  const sw = g.width / dpr;
  const sh = g.height / dpr;
  // Whole CSS and device pixels from the corner, so the canvas's pixels are the display's.
  const left = onPixel((roomW - sw) / 2, dpr);
  const top = onPixel(bar + (textBelow ? 0 : (h - sh) / 2), dpr);
  Object.assign(frame.style, {left: `${left}px`, top: `${top}px`, width: `${sw}px`, height: `${sh}px`});
  if (vga) vga.resize(g);
  // The end's button stands on the (then empty) screen, clear of the touch keys.
  againBox.style.top = `${top + sh * 0.6}px`;
  // A phone held upright gets the screen at a third of its height: once,
  // below the screen, the page says that turning it gives more.
  const upright = touch && window.innerHeight > window.innerWidth;
  if (upright && turnHint.dataset.shown === undefined) {
    turnHint.dataset.shown = '';
    turnHint.hidden = false;
  } else if (!upright) {
    turnHint.hidden = true;
  }
  turnHint.style.top = `${top + sh + 12}px`;
  textView.hidden = !reading;
  if (reading) {
    const gap = 8;
    const box = textBelow
      ? {left: gap, top: top + sh + gap + (turnHint.hidden ? 0 : turnHint.offsetHeight + 12),
         width: w - 2 * gap, bottom: bar + h - gap}
      : {left: left + sw + gap, top: bar + gap, width: w - (left + sw) - 2 * gap, bottom: bar + h - gap};
    Object.assign(textView.style, {left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`,
                                   height: `${Math.max(0, box.bottom - box.top)}px`});
  }
}

// The browser places a canvas exactly on the display's pixels only at a
// whole number of CSS pixels: n device pixels, or the nearest count below
// that is one, so that the canvas is neither stretched nor shifted by a
// fraction of a pixel on its way out.
function exact(n, dpr) {
  for (let m = n; m > n - 64 && m > 0; --m) {
    const css = m / dpr;
    if (Math.abs(css - Math.round(css)) < 1e-3) return m;
  }
  return n;
}

// The whole CSS pixel nearest to x that also starts a device pixel (with a
// pixel ratio of 1.1 one in ten does): a few pixels off the centre are not
// seen, a canvas resampled by a fraction of a pixel is.
function onPixel(x, dpr) {
  const at = Math.round(x);
  for (let d = 0; d <= 32; ++d) {
    for (const t of [at - d, at + d]) {
      if (t >= 0 && Math.abs(t * dpr - Math.round(t * dpr)) < 1e-3) return t;
    }
  }
  return Math.max(0, at);
}

// Lays the page out now and again whenever the window changes size, or the
// pixel ratio changes (the browser's zoom, another display).
export function followWindow() {
  layout();
  window.addEventListener('resize', layout);
  const watchRatio = () => {
    window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
        .addEventListener('change', () => { layout(); watchRatio(); }, {once: true});
  };
  watchRatio();
}

// The screen has its font: from now on the layout sizes its canvas too.
export function placeScreen(screen) {
  vga = screen;
  layout();
}

// The player has touched a key: the hint to turn the phone has done its job
// (and the screen's text, where it stands below the hint, moves up).
export function hideTurnHint() {
  if (turnHint.hidden) return;
  turnHint.hidden = true;
  if (!textView.hidden) layout();
}
