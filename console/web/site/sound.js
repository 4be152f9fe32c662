// The PC speaker's tones, as square waves of the page's audio. The browser
// lets a page sound only after a key or a click, so the first of them
// starts it. A running audio context keeps part of a core busy even in
// silence: it is suspended a few seconds after the last tone and resumed
// for the next one.
let audio = null;
let quiet = 0;           // the timer that suspends the silent context
const silence = 3000;    // ms after the last tone

function suspendLater(afterMs) {
  if (quiet) clearTimeout(quiet);
  quiet = setTimeout(() => {
    quiet = 0;
    if (audio && audio.state === 'running') audio.suspend();
  }, afterMs + silence);
}

export function startAudio() {
  if (!audio && window.AudioContext) {
    audio = new AudioContext();
    suspendLater(0);
  }
}

function play(freq, ms) {
  const osc = audio.createOscillator(), gain = audio.createGain();
  osc.type = 'square';
  osc.frequency.value = Math.min(freq, 20000);
  gain.gain.value = 0.05;
  osc.connect(gain).connect(audio.destination);
  const t = audio.currentTime;
  osc.start(t);
  osc.stop(t + ms / 1000);
}

export function tone(freq, ms) {
  if (!audio || audio.state === 'closed' || freq <= 0 || ms <= 0) return;
  suspendLater(ms);
  if (audio.state === 'running') play(freq, ms);
  else audio.resume().then(() => play(freq, ms), () => {});
}

export const audioState = () => (audio ? audio.state : 'none');
