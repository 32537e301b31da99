// The page around the game: the game's files fetched with a progress bar that moves with the
// bytes, the address's query as the game's command line, the browser's storage under the
// settings store, the art drawn by the browser, sound unlocked at the first touch and held while
// the page is hidden, and the offline cache.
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
  // No WebGL (turned off in the settings, an old device): the page says so in the parent's
  // language, with what to try, and the game's files are never fetched.
  const NO_WEBGL = {
    en: ['Pedalworks cannot play in this browser',
      'This browser does not draw with WebGL, which the game needs. Try another browser, or turn on graphics acceleration (WebGL) in this browser\'s settings, then open the page again.'],
    de: ['Pedalworks kann in diesem Browser nicht laufen',
      'Dieser Browser zeichnet nicht mit WebGL, das das Spiel braucht. Versuchen Sie einen anderen Browser, oder schalten Sie die Grafikbeschleunigung (WebGL) in den Einstellungen dieses Browsers ein und öffnen Sie die Seite dann noch einmal.'],
    fr: ['Pedalworks ne peut pas fonctionner dans ce navigateur',
      'Ce navigateur ne dessine pas avec WebGL, dont le jeu a besoin. Essayez un autre navigateur, ou activez l\'accélération graphique (WebGL) dans les réglages de ce navigateur, puis rouvrez la page.'],
    es: ['Pedalworks no puede funcionar en este navegador',
      'Este navegador no dibuja con WebGL, que el juego necesita. Prueba otro navegador, o activa la aceleración gráfica (WebGL) en los ajustes de este navegador y vuelve a abrir la página.'],
    it: ['Pedalworks non può funzionare in questo browser',
      'Questo browser non disegna con WebGL, che serve al gioco. Prova un altro browser, oppure attiva l\'accelerazione grafica (WebGL) nelle impostazioni di questo browser, poi riapri la pagina.'],
    pt: ['O Pedalworks não pode funcionar neste navegador',
      'Este navegador não desenha com WebGL, de que o jogo precisa. Experimente outro navegador, ou ative a aceleração gráfica (WebGL) nas definições deste navegador, e depois abra a página de novo.'],
  };
  function sayNoWebGL() {
    const asked = [...(navigator.languages || []), navigator.language || ''].map((l) => String(l).slice(0, 2).toLowerCase());
    const lang = asked.find((l) => NO_WEBGL[l]) || 'en';
    const box = document.getElementById('nogl');
    box.lang = lang;
    [box.querySelector('h1').textContent, box.querySelector('p').textContent] = NO_WEBGL[lang];
    document.body.classList.add('nogl');
  }
  function hasWebGL() {
    // Where WebGL is off some engines have no WebGLRenderingContext at all.
    if (!window.WebGLRenderingContext) return false;
    try {
      const probe = document.createElement('canvas');
      return !!probe.getContext('webgl');  // the game's own context is a 'webgl' one
    } catch (e) {
      return false;
    }
  }
  if (!hasWebGL()) {
    sayNoWebGL();
    return;
  }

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
    hidden: document.hidden,  // the page is put away: all sound holds still
    resting: false,  // the "see you" picture: no sound
    turned: false,  // the picture that asks for the screen to be turned: the game holds still
    held() { return this.covered || this.hidden || this.resting || this.turned; },
    apply() {
      if (!this.ctx) return;
      (this.held() ? this.ctx.suspend() : this.ctx.resume()).catch(() => {});
    },
    cover(covered) {
      this.covered = covered;
      this.apply();
    },
    unlock() {
      if (!this.ctx) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        this.ctx = new Context();
        try {
          for (const name of Module.FS.readdir('/assets/sounds')) if (name.endsWith('.mp3')) this.buffer('/assets/sounds/' + name);
        } catch (e) { /* no sounds packed: the game plays silently */ }
      }
      if (this.ctx.state !== 'running' && !this.held()) this.ctx.resume().catch(() => {});
      const waiting = [...this.waiting.entries()];
      this.waiting.clear();
      for (const [key, w] of waiting) this.start(key, w.path, true, w.volume);
    },
    buffer(path) {
      let clip = this.buffers.get(path);
      if (!clip && waiting.has(path)) {
        clip = arrived(waiting.get(path)).then(() => { this.buffers.delete(path); return this.buffer(path); });
        this.buffers.set(path, clip);
      } else if (!clip) {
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
  document.addEventListener('visibilitychange', () => {
    audio.hidden = document.hidden;
    audio.apply();
    if (document.hidden && Module.calledRun) Module.ccall('pw_web_pause', null, [], []);
  });
  const unlock = () => audio.unlock();
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown']) window.addEventListener(type, unlock, { capture: true, passive: true });

  // The art: the browser draws each image (an SVG at the screen's density) into a canvas and the
  // texture is filled from it. `pending` counts the images still on their way; the game waits
  // for a new scene's art to be whole.
  const art = {
    pending: 0,
    filled: 0,  // textures filled so far: a new one is a reason to draw again
    canvas: null,
    load(gl, texture, path, scale) {
      if (waiting.has(path)) {
        // A file of a part still on its way (a scene of the rest before the first frame, as an
        // address naming a stage or a reload gives; the words of a language just picked): that
        // part now.
        this.pending++;
        arrived(waiting.get(path)).then(() => { this.pending--; this.load(gl, texture, path, scale); });
        return true;
      }
      let image = this.early.get(path);
      this.early.delete(path);
      if (!image) {
        let bytes;
        try { bytes = Module.FS.readFile(path); } catch (e) { return false; }
        image = new Image();
        image.src = URL.createObjectURL(new Blob([bytes], { type: path.endsWith('.svg') ? 'image/svg+xml' : 'image/png' }));
      }
      this.pending++;
      const done = () => { URL.revokeObjectURL(image.src); this.pending--; };
      const fill = () => {
        try {
          if (!gl.isContextLost() && gl.isTexture(texture)) {
            const canvas = this.canvas || (this.canvas = document.createElement('canvas'));
            canvas.width = Math.max(1, Math.round(image.naturalWidth * scale));
            canvas.height = Math.max(1, Math.round(image.naturalHeight * scale));
            const c = canvas.getContext('2d');
            c.clearRect(0, 0, canvas.width, canvas.height);
            c.drawImage(image, 0, 0, canvas.width, canvas.height);
            gl.bindTexture(gl.TEXTURE_2D, texture);
            gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
            gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
            this.filled++;
          }
        } finally { done(); }
      };
      const broken = () => { console.warn('pedalworks: ' + path + ' does not decode'); done(); };
      if (!image.complete) {
        image.onload = fill;
        image.onerror = broken;
      } else if (image.naturalWidth > 0) {
        fill();  // decoded already: the texture is whole before the game asks again
      } else {
        broken();
      }
      return true;
    },
    // The first scene's pictures are decoded by the browser as soon as their part has come, while
    // the code is still on its way (the phone's CPU would only wait for the network); the game's
    // first ask for one takes it from here.
    early: new Map(),  // path -> its image, decoding
    prepare(part, bytes) {
      for (const [path, at, size] of part.files) {
        if (!path.endsWith('.svg')) continue;
        const image = new Image();
        image.src = URL.createObjectURL(new Blob([bytes.subarray(at, at + size)], { type: 'image/svg+xml' }));
        if (image.decode) image.decode().catch(() => { /* told when the game asks for it */ });
        this.early.set(path, image);
      }
    },
    // Once the game is on the screen, those the first scene did not ask for (an address naming a
    // stage, a reload into one) are let go: read again from the file system if ever asked.
    forget() {
      for (const image of this.early.values()) URL.revokeObjectURL(image.src);
      this.early.clear();
    },
  };

  // The settings store's file lives in the browser's storage (IndexedDB), read back before the
  // game starts and saved each time the game writes it.
  // A page being left (another address, a reload) starts no new save: the browser may keep it
  // frozen in its back-forward cache, and WebKit keeps a frozen page's unfinished save open, so
  // that the next page of the game would wait for its settings for ever. A page that is left for
  // good could not finish such a save anyway; one that comes back saves when it is shown again.
  let saving = false, saveAgain = false, leaving = false;
  window.addEventListener('pagehide', () => { leaving = true; });
  window.addEventListener('pageshow', () => {
    leaving = false;
    if (saveAgain && !saving) { saveAgain = false; saveSettings(); }
  });
  function saveSettings() {
    if (saving || leaving) { saveAgain = true; return; }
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

  // The game's files, fetched by the page itself: the bar moves with the bytes, and what came is
  // put straight into this version's offline cache, so the service worker does not fetch it again.
  const files = window.pedalworksFiles;
  const cacheName = 'pedalworks-' + files.version;
  const bar = document.querySelector('#bar div');
  let received = 0;
  // The words come in the game's language, as the game finds it (the browser's language, English
  // for one it does not speak); a language the parent picked in the game comes once it is asked.
  const language = (/^([a-z]{2})(?![a-z])/i.exec(navigator.language || '') || [])[1]?.toLowerCase();
  const words = files.words[language] || files.words.en;
  const total = files.js.size + files.wasm.size + files.data.size + files.first.size + words.size;
  const moved = (n) => {
    received += n;
    if (bar) bar.style.width = Math.min(100, (100 * received) / total).toFixed(1) + '%';
  };
  const firstVisit = !('serviceWorker' in navigator) || !navigator.serviceWorker.controller;
  const keep = [];
  // `alongside`, when given, is handed a copy of the bytes as they come (a stream), where the
  // browser can make one.
  async function fetchFile(entry, counted = true, alongside = null) {
    const response = await fetch(entry.file);
    if (!response.ok) throw new Error(entry.file + ': HTTP ' + response.status);
    let bytes;
    if (response.body && response.body.getReader) {
      let body = response.body;
      if (alongside && body.tee) {
        const [mine, copy] = body.tee();
        body = mine;
        alongside(copy);
      }
      const reader = body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        if (counted) moved(value.length);
      }
      bytes = new Uint8Array(length);
      let at = 0;
      for (const part of parts) { bytes.set(part, at); at += part.length; }
    } else {
      bytes = new Uint8Array(await response.arrayBuffer());
      if (counted) moved(bytes.length);
    }
    if (bytes.length !== entry.size) throw new Error(entry.file + ': ' + bytes.length + ' bytes, not ' + entry.size);
    if (firstVisit && window.caches) {
      keep.push(caches.open(cacheName).then((cache) => cache.put(entry.file, new Response(bytes, {
        headers: { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream' },
      }))).catch(() => { /* no offline cache here: the service worker fetches it */ }));
    }
    return bytes;
  }
  // The fetches begin once the picture is on the screen (or after a moment, in a hidden tab):
  // the picture never waits for the game's bytes.
  const painted = new Promise((ok) => {
    requestAnimationFrame(() => setTimeout(ok, 0));
    setTimeout(ok, 200);
  });
  // The compiled code is compiled while it comes, where the browser can (a phone's CPU works while
  // the network is still busy), else once it is whole.
  let compiling = null;
  const wasm = painted.then(() => fetchFile(files.wasm, true, WebAssembly.compileStreaming && ((stream) => {
    compiling = WebAssembly.compileStreaming(new Response(stream, { headers: { 'Content-Type': 'application/wasm' } }));
    compiling.catch(() => { /* compiled from the whole bytes instead */ });
  })));
  const code = wasm.then((bytes) => (compiling || Promise.reject()).catch(() => WebAssembly.compile(bytes)));
  const data = painted.then(() => fetchFile(files.data));
  const script = painted.then(() => fetchFile(files.js));
  const first = painted.then(() => fetchFile(files.first)).then((bytes) => { art.prepare(files.first, bytes); return bytes; });
  const firstWords = painted.then(() => fetchFile(words)).then((bytes) => { art.prepare(words, bytes); return bytes; });
  // The other parts come once the game is on the screen: the rest of the art and sounds, and the
  // first scene's words in the other languages. Until then each of their files is an empty file
  // in the game's file system (the scene checks find it), and whoever reads one asks for its part
  // at once and waits for it.
  const later = [files.rest, ...Object.values(files.words).filter((w) => w !== words)];
  const waiting = new Map();  // path -> its part, until the part has come
  for (const part of later) for (const [path] of part.files) waiting.set(path, part);
  const folders = new Set();  // made in the game's file system already
  const unpack = (part, bytes) => {
    const FS = Module.FS;
    for (const [path, at, size] of part.files) {
      const folder = path.slice(0, path.lastIndexOf('/'));
      if (!folders.has(folder)) { FS.mkdirTree(folder); folders.add(folder); }
      FS.writeFile(path, bytes ? bytes.subarray(at, at + size) : new Uint8Array(0));
    }
  };
  // Each later part's arrival; `arrived(part)` asks for it (once: a part that fails is asked for
  // again in a moment) and gives its arrival.
  const arrivals = new Map(later.map((part) => {
    let came;
    const promise = new Promise((ok) => { came = ok; });
    return [part, { promise, came, asked: false }];
  }));
  function arrived(part) {
    const arrival = arrivals.get(part);
    if (!arrival.asked) {
      arrival.asked = true;
      const ask = () => fetchFile(part, false).then((bytes) => {
        unpack(part, bytes);
        for (const [path] of part.files) waiting.delete(path);
        arrival.came();
      }).catch((e) => {
        console.warn('pedalworks: ' + part.file + ' did not come (' + e + '); trying again');
        setTimeout(ask, 5000);
      });
      ask();
    }
    return arrival.promise;
  }
  const failed = (e) => {
    // A child sees the picture, never an error: the page tries again in a moment.
    console.warn('pedalworks: the game did not load (' + e + '); trying again');
    setTimeout(() => window.location.reload(), 5000);
  };
  Promise.all([data, script, first, firstWords]).then(([dataBytes, scriptBytes, firstBytes, wordBytes]) => {
    Module.pwData = dataBytes.buffer;
    Module.pwFirst = [firstBytes, wordBytes];
    performance.mark('pedalworks-script');
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([scriptBytes], { type: 'text/javascript' }));
    document.body.appendChild(element);
  }).catch(failed);

  window.Module = {
    arguments: args,
    // The package and the compiled code come from the page's own fetches above.
    getPreloadedPackage: () => { const b = Module.pwData; Module.pwData = null; return b; },
    instantiateWasm(imports, receive) {
      code.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
        performance.mark('pedalworks-compiled');
        receive(instance, module);
      })).catch(failed);
      return {};
    },
    pwArt: art,
    canvas: document.getElementById('canvas'),
    print: (line) => console.log(line),
    printErr: log,
    pwAudio: audio,
    pwSaveSettings: saveSettings,
    pwFirstFrame() {
      window.pedalworksFirstFrameMs = performance.now();
      performance.mark('pedalworks-first-frame');
      arrived(files.rest);
      art.forget();
      document.body.classList.add('playing');
    },
    pwGameOver(code) { window.pedalworksGameOver = { code }; },
    pwNoWebGL: sayNoWebGL,
    pwSeeYou(shown) {
      document.body.classList.toggle('bye', shown);
      audio.resting = shown;
      audio.apply();
    },
    preRun: [function () {
      performance.mark('pedalworks-run');
      unpack(files.first, Module.pwFirst[0]);
      unpack(words, Module.pwFirst[1]);
      for (const part of later) unpack(part, null);
      Module.pwFirst = null;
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

  // After a quit: a touch on the "see you" picture plays again.
  const bye = document.getElementById('bye');
  const again = (e) => {
    e.preventDefault();
    if (Module.calledRun) Module.ccall('pw_web_play_again', null, [], []);
  };
  bye.addEventListener('touchend', again);
  bye.addEventListener('mouseup', again);
  window.addEventListener('keyup', (e) => { if (document.body.classList.contains('bye') && e.key !== 'Escape') again(e); });

  // Phones: where the play area (16:9) would take less than 60% of the screen's height, a
  // picture asks for the screen to be turned; the first touch asks for fullscreen and landscape
  // where the browser allows it.
  // Under the picture the game holds still, time and sound, and goes on where it was when the
  // screen is turned back (Module.pwTurned, read by the game each frame).
  const fit = () => {
    const w = window.innerWidth, h = window.innerHeight;
    const turn = h > w && Math.min(h, (w * 9) / 16) < 0.6 * h;
    document.body.classList.toggle('turn', turn);
    Module.pwTurned = turn;
    audio.turned = turn;
    audio.apply();
  };
  window.addEventListener('resize', fit);
  fit();
  const askLandscape = () => {
    window.removeEventListener('touchend', askLandscape, true);
    const root = document.documentElement;
    if (!window.matchMedia || !window.matchMedia('(pointer: coarse)').matches || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => { /* not allowed here: the picture still asks */ });
  };
  window.addEventListener('touchend', askLandscape, true);

  // Play offline after the first visit, and from the home screen. On a first visit the worker
  // comes once the page's own files are in the cache; its script is always asked of the server,
  // never of the HTTP cache, so a new version is seen at the next launch.
  // The page itself (this script is in it) and the icon came with the visit: they go into the cache
  // from the browser's own copies (never asked of the server again), so the worker fetches neither
  // twice.
  function keepPage() {
    if (!firstVisit || !window.caches) return Promise.resolve();
    const icon = document.querySelector('link[rel="icon"]');
    const own = ['./', icon && icon.href].filter(Boolean);
    return caches.open(cacheName).then((cache) => Promise.all(own.map((url) =>
      fetch(url, { cache: 'force-cache' }).then((r) => (r.ok ? cache.put(url, r) : null)).catch(() => {}))));
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    Promise.all([wasm, data, script, first, firstWords, arrivals.get(files.rest).promise]).then(() => Promise.all([...keep, keepPage()])).then(() =>
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
    ).catch((e) => console.warn('pedalworks: no offline copy (' + e + ')'));
  }
})();
