// The PC speaker's tones, as square waves of the page's audio. The browser
// lets a page sound only after a key or a click, so the first of them
// starts it.
let audio = null;

export function startAudio() {
  if (!audio && window.AudioContext) audio = new AudioContext();
  if (audio && audio.state === 'suspended') audio.resume();
}

export function tone(freq, ms) {
  if (!audio || audio.state !== 'running' || freq <= 0 || ms <= 0) return;
  const osc = audio.createOscillator(), gain = audio.createGain();
  osc.type = 'square';
  osc.frequency.value = Math.min(freq, 20000);
  gain.gain.value = 0.05;
  osc.connect(gain).connect(audio.destination);
  const t = audio.currentTime;
  osc.start(t);
  osc.stop(t + ms / 1000);
}
