// The page's switches of the speaker: the sound button mutes it and gives
// the sound back, and a hidden page keeps it quiet. (A key, a click or a
// touch starts it: key_handler.js, touch.js.)
const $ = (id) => document.getElementById(id);
const game = $('game');
const muteButton = $('mute');

export function switchSound(speaker) {
  muteButton.addEventListener('click', () => {
    const muted = !speaker.muted;
    speaker.setMuted(muted);
    muteButton.textContent = muted ? 'Zvuk: vypnutý' : 'Zvuk: zapnutý';
    muteButton.classList.toggle('off', muted);
    game.focus();
  });
  // A hidden page's timers run once a second at most: its speaker keeps quiet.
  document.addEventListener('visibilitychange', () => speaker.setHidden(document.hidden));
}
