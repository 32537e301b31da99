// The page around the game: the address's query as the game's command line, the browser's
// storage under the settings store, sound unlocked at the first touch, the offline cache.
//
//   ?autoplay=1 (or N)   the built-in player, as --autoplay
//   ?monkey=SECONDS      the random player, as --monkey
//   &trace=console       the event trace, one JSON line per console message, as --trace
//   &scene= &seed= &seconds= &until-scene= &ads=   as the options of the same names
//   &speed=N             N fixed steps for each one real time asks (1 to 64; tests fast-forward)
//   &hold_scenes=1       the game holds still one second into each scene until the test
//                        releases it (pw_web_release_scene; the browser test's screenshots)
'use strict';

(function () {
  const query = new URLSearchParams(window.location.search);
  const args = [];
  const autoplay = query.get('autoplay');
  if (autoplay !== null && autoplay !== '0') args.push(autoplay === '' || autoplay === '1' ? '--autoplay' : '--autoplay=' + autoplay);
  const monkey = query.get('monkey');
  if (monkey !== null && monkey !== '0') args.push(monkey === '' ? '--monkey' : '--monkey=' + monkey);
  if (query.get('trace') === 'console') args.push('--trace', '/dev/stdout');
  if (query.get('hold_scenes') === '1') args.push('--hold-scenes');
  for (const name of ['scene', 'seed', 'seconds', 'until-scene', 'ads', 'speed']) {
    const value = query.get(name);
    if (value !== null && value !== '') args.push('--' + name, value);
  }

  // Sound: browsers allow it only after the page is touched. One context for the page, made at
  // the first touch, click or key; looping sounds asked for before that start then.
  const audio = {
    ctx: null,
    buffers: new Map(),  // path -> Promise of the decoded clip, or null when it does not decode
    voices: new Map(),   // key -> { gain, source, stopped }
    waiting: new Map(),  // key -> { path, volume }: loops asked for before sound was allowed
    starts: 0,
    covered: false,  // a full-screen ad covers the game: all sound holds still
    cover(covered) {
      this.covered = covered;
      if (!this.ctx) return;
      (covered ? this.ctx.suspend() : this.ctx.resume()).catch(() => {});
    },
    unlock() {
      if (!this.ctx) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        this.ctx = new Context();
        try {
          for (const name of Module.FS.readdir('/assets/sounds')) if (name.endsWith('.wav')) this.buffer('/assets/sounds/' + name);
        } catch (e) { /* no sounds packed: the game plays silently */ }
      }
      if (this.ctx.state !== 'running' && !this.covered) this.ctx.resume().catch(() => {});
      const waiting = [...this.waiting.entries()];
      this.waiting.clear();
      for (const [key, w] of waiting) this.start(key, w.path, true, w.volume);
    },
    buffer(path) {
      let clip = this.buffers.get(path);
      if (!clip) {
        let bytes;
        try { bytes = Module.FS.readFile(path); } catch (e) { bytes = null; }
        clip = bytes ? this.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
                         .catch(() => { console.warn('pedalworks: sound ' + path + ' does not decode'); return null; })
                     : Promise.resolve(null);
        this.buffers.set(path, clip);
      }
      return clip;
    },
    start(key, path, loop, volume) {
      if (!this.ctx) {
        if (loop) this.waiting.set(key, { path, volume });  // a one-off sound before the touch is dropped
        return;
      }
      const voice = { gain: this.ctx.createGain(), source: null, stopped: false };
      voice.gain.gain.value = volume;
      voice.gain.connect(this.ctx.destination);
      this.voices.set(key, voice);
      this.buffer(path).then((clip) => {
        if (!clip || voice.stopped) return;
        voice.source = this.ctx.createBufferSource();
        voice.source.buffer = clip;
        voice.source.loop = loop;
        voice.source.connect(voice.gain);
        voice.source.onended = () => { if (this.voices.get(key) === voice) this.stop(key); };
        voice.source.start();
        this.starts++;
      });
    },
    stop(key) {
      this.waiting.delete(key);
      const voice = this.voices.get(key);
      if (!voice) return;
      this.voices.delete(key);
      voice.stopped = true;
      if (voice.source) { try { voice.source.stop(); } catch (e) { /* already ended */ } }
      voice.gain.disconnect();
    },
    volume(key, value) {
      const w = this.waiting.get(key);
      if (w) w.volume = value;
      const voice = this.voices.get(key);
      if (voice && voice.gain.gain.value !== value) voice.gain.gain.value = value;
    },
  };
  const unlock = () => audio.unlock();
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown']) window.addEventListener(type, unlock, { capture: true, passive: true });

  // The settings store's file lives in the browser's storage (IndexedDB), read back before the
  // game starts and saved each time the game writes it.
  let saving = false, saveAgain = false;
  function saveSettings() {
    if (saving) { saveAgain = true; return; }
    saving = true;
    Module.FS.syncfs(false, (error) => {
      if (error) console.warn('pedalworks: the settings were not saved in the browser (' + error + ')');
      saving = false;
      if (saveAgain) { saveAgain = false; saveSettings(); }
    });
  }

  function log(line) {
    if (line.startsWith('[error]')) console.error(line);
    else if (line.startsWith('[warning]') || line.startsWith('pedalworks:')) console.warn(line);
    else console.info(line);
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: (line) => console.log(line),
    printErr: log,
    pwAudio: audio,
    pwSaveSettings: saveSettings,
    pwFirstFrame() {
      window.pedalworksFirstFrameMs = performance.now();
      document.body.classList.add('playing');
    },
    pwGameOver(code) { window.pedalworksGameOver = { code }; },
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir('/prefs');
      try {
        FS.mount(Module.IDBFS, {}, '/prefs');
      } catch (e) {
        console.warn('pedalworks: no browser storage; the settings last this visit only');
        return;
      }
      Module.addRunDependency('prefs');
      FS.syncfs(true, (error) => {
        if (error) console.warn('pedalworks: the saved settings could not be read (' + error + ')');
        Module.removeRunDependency('prefs');
      });
    }],
  };

  // Play offline after the first visit, and from the home screen.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('pedalworks: no offline copy (' + e + ')'));
    });
  }
})();
