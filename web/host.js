// The page's side of the browser build: the canvas, the pointer, Web Audio,
// full screen, the modules fetched for the program as it opens them, and the
// automation interface (window.tally). The program calls in through
// Module.web (src/web/JsBridge.cpp); this file calls the program's exports
// (web/main.cpp).
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);
  const automation = params.get('automation') === '1';
  const kiosk = params.get('kiosk') === '1';
  const startModule = params.get('module') || '';
  const startSeed = params.get('seed') || '';
  const canvas = document.getElementById('stage');
  const screenCtx = canvas.getContext('2d');
  let program = null;

  // ---------- content put into /content (the started module; automation: all) ----------
  let contentIndex = { files: {} };
  const fetches = new Map();

  function log(line) {
    console.debug('tally: ' + line);
  }

  function normalise(path) {
    const parts = [];
    for (const part of path.split('/')) {
      if (part === '' || part === '.') continue;
      if (part === '..') parts.pop();
      else parts.push(part);
    }
    return parts.join('/');
  }

  function folderOf(path) {
    const slash = path.lastIndexOf('/');
    return slash < 0 ? '' : path.slice(0, slash + 1);
  }

  function contentUrl(path) {
    return 'content/' + path.split('/').map(encodeURIComponent).join('/');
  }

  // Fetches one content file into the file system; resolves false (after a
  // debug-log line) when it cannot be fetched. A started module that is not
  // there is an empty loader, as a missing file is.
  function fetchContent(path) {
    path = normalise(path);
    if (fetches.has(path)) return fetches.get(path);
    const done = fetch(contentUrl(path))
      .then((r) => {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      })
      .then(async (buffer) => {
        const bytes = new Uint8Array(buffer);
        if (automation) contentBytes.set(path, bytes);
        install(await programReady, path, bytes);
        return true;
      })
      .catch((e) => {
        log('cannot fetch ' + path + ': ' + e.message);
        fetches.delete(path);
        return false;
      });
    fetches.set(path, done);
    return done;
  }

  // Fetches may start before the program is there (the started module
  // comes while the program compiles); they land in it once it is.
  let programLoaded;
  const programReady = new Promise((resolve) => (programLoaded = resolve));

  // Automation runs each start a program of their own: they keep the bytes.
  const contentBytes = new Map();

  function install(into, path, bytes) {
    const file = '/content/' + path;
    into.FS.mkdirTree(folderOf(file));
    into.FS.writeFile(file, bytes);
  }

  // Fetches many files, a few at a time.
  async function fetchAll(paths, parallel = 12) {
    const queue = paths.slice();
    const workers = [];
    for (let i = 0; i < parallel; ++i) {
      workers.push((async () => {
        while (queue.length) await fetchContent(queue.shift());
      })());
    }
    await Promise.all(workers);
  }

  const modules = () => Object.keys(contentIndex.files).filter((p) => p.endsWith('.tmod'));

  // ---------- modules: fetched when the program opens them ----------
  // The bytes of the modules fetched lately, so that a module opened again
  // (the shared feedback, a lesson's menu) comes at once.
  const moduleBytes = new Map();
  const kKeptModules = 24;

  function fetchModuleBytes(path) {
    if (moduleBytes.has(path)) {
      const p = moduleBytes.get(path);
      moduleBytes.delete(path);
      moduleBytes.set(path, p);
      return p;
    }
    const p = fetch(contentUrl(path)).then(
      (r) => {
        if (r.status === 404) throw new Error('file not found (HTTP 404)');
        if (!r.ok) throw new Error('not fetched (HTTP ' + r.status + ')');
        return r.arrayBuffer().then((buffer) => new Uint8Array(buffer));
      },
      (e) => {
        throw new Error('not fetched (' + e.message + ')');
      });
    p.catch(() => moduleBytes.delete(path));
    moduleBytes.set(path, p);
    while (moduleBytes.size > kKeptModules) moduleBytes.delete(moduleBytes.keys().next().value);
    return p;
  }

  // What a child most likely opens next is fetched ahead, where waiting
  // would show: the shared feedback modules (they answer every exercise)
  // and the module after the opened one in its folder (a lesson's menu,
  // then its games in order).
  function prefetchAfter(path) {
    const all = modules();
    const folder = folderOf(path);
    const siblings = all.filter((p) => folderOf(p) === folder).sort();
    const next = siblings[siblings.indexOf(path) + 1];
    const ahead = next ? [next] : [];
    if (!prefetchAfter.shared) {
      prefetchAfter.shared = true;
      ahead.push(...all.filter((p) => p.includes('/Shared/')));
    }
    for (const p of ahead) fetchModuleBytes(p).catch(() => {});
  }

  // A loader's fetch (src/web/ModuleFetch.cpp): resolves with the file's
  // bytes or rejects with the reason the debug log shows.
  function fetchModule(file) {
    const path = normalise(file.startsWith('/content/') ? file.slice('/content/'.length) : file);
    const bytes = fetchModuleBytes(path);
    bytes.then(() => prefetchAfter(path), () => {});
    return bytes;
  }

  function pointer(kind, x, y) {
    program._tally_pointer(kind, x, y);
  }

  // ---------- drawing: Canvas 2D ----------
  const css = (rgb, alpha) =>
    'rgba(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ',' + alpha + ')';
  const caps = ['butt', 'round', 'square'];
  const joins = ['miter', 'round', 'bevel'];

  function makeCanvas(w, h) {
    if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  const images = new Map(); // key -> ImageBitmap, or a Promise while decoding
  const gfx = {
    ctx: screenCtx,
    ox: 0,
    oy: 0,
    stack: [],
    paths: new Map(),
    paint: '#000',
    missedImages: false,

    beginFrame(boxes, vx, vy, vw, vh) {
      const c = screenCtx;
      c.save();
      c.setTransform(1, 0, 0, 1, 0, 0);
      if (boxes.length) {
        c.beginPath();
        for (let i = 0; i < boxes.length; i += 4) c.rect(boxes[i], boxes[i + 1], boxes[i + 2] - boxes[i], boxes[i + 3] - boxes[i + 1]);
        c.clip();
      }
      c.globalAlpha = 1;
      c.fillStyle = '#000';
      c.fillRect(0, 0, canvas.width, canvas.height);
      c.beginPath();
      c.rect(vx, vy, vw, vh);
      c.clip();
      c.fillStyle = '#fff';
      c.fillRect(vx, vy, vw, vh);
      this.ctx = c;
      this.ox = this.oy = 0;
      this.stack.length = 0;
    },
    endFrame() {
      screenCtx.restore();
    },
    setTransform(a, b, c, d, e, f) {
      this.ctx.setTransform(a, b, c, d, e - this.ox, f - this.oy);
    },
    hasPath(id) {
      return this.paths.has(id);
    },
    forgetPath(id) {
      this.paths.delete(id);
    },
    definePath(id, s) {
      const p = new Path2D();
      let current = false;
      for (let i = 0; i < s.length; i += 7) {
        const k = s[i];
        if (k === 0) {
          p.moveTo(s[i + 1], s[i + 2]);
          current = true;
        } else if (k === 1) {
          p.lineTo(s[i + 1], s[i + 2]);
          current = true;
        } else if (k === 2) {
          if (!current) p.moveTo(s[i + 1], s[i + 2]);
          p.quadraticCurveTo(s[i + 1], s[i + 2], s[i + 3], s[i + 4]);
          current = true;
        } else if (k === 3) {
          if (!current) p.moveTo(s[i + 1], s[i + 2]);
          p.bezierCurveTo(s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5], s[i + 6]);
          current = true;
        } else if (k === 4) {
          // Centre, radii, start and sweep in degrees, clockwise on screen.
          const rx = s[i + 3], ry = s[i + 4];
          if (!(rx > 0) || !(ry > 0)) {
            p.lineTo(s[i + 1], s[i + 2]);
          } else {
            const start = (s[i + 5] * Math.PI) / 180, sweep = (s[i + 6] * Math.PI) / 180;
            p.ellipse(s[i + 1], s[i + 2], rx, ry, 0, start, start + sweep, sweep < 0);
          }
          current = true;
        } else if (k === 5) {
          p.closePath();
        }
      }
      this.paths.set(id, p);
    },
    paintSolid(rgb, alpha) {
      this.paint = css(rgb, alpha);
    },
    paintGradient(radial, x0, y0, x1, y1, r, stops, opacity) {
      const g = radial ? this.ctx.createRadialGradient(x0, y0, 0, x1, y1, r) : this.ctx.createLinearGradient(x0, y0, x1, y1);
      let last = 0;
      for (let i = 0; i < stops.length; i += 3) {
        last = Math.min(1, Math.max(last, stops[i]));
        g.addColorStop(last, css(stops[i + 1], stops[i + 2] * opacity));
      }
      this.paint = g;
    },
    fillPath(id, evenOdd) {
      const p = this.paths.get(id);
      if (!p) return;
      this.ctx.fillStyle = this.paint;
      this.ctx.fill(p, evenOdd ? 'evenodd' : 'nonzero');
    },
    strokePath(id, width, cap, join, miter) {
      const p = this.paths.get(id);
      if (!p) return;
      const c = this.ctx;
      c.strokeStyle = this.paint;
      c.lineWidth = width;
      c.lineCap = caps[cap] || 'round';
      c.lineJoin = joins[join] || 'round';
      c.miterLimit = miter;
      c.stroke(p);
    },
    strokeLines(pts, width, rgb, alpha) {
      const c = this.ctx;
      c.beginPath();
      c.moveTo(pts[0], pts[1]);
      for (let i = 2; i < pts.length; i += 2) c.lineTo(pts[i], pts[i + 1]);
      c.strokeStyle = css(rgb, alpha);
      c.lineWidth = width;
      c.lineCap = 'round';
      c.lineJoin = 'round';
      c.stroke();
    },
    drawImage(key, png, w, h, alpha) {
      const image = images.get(key);
      if (!image || image instanceof Promise) {
        this.missedImages = true;
        if (!image) {
          const decoding = createImageBitmap(new Blob([png.slice()], { type: 'image/png' }))
            .then((bitmap) => {
              images.set(key, bitmap);
              if (program) program._tally_redraw_all();
            })
            .catch(() => log('cannot decode the image ' + key));
          images.set(key, decoding);
        }
        return;
      }
      const c = this.ctx;
      c.globalAlpha = alpha;
      c.imageSmoothingQuality = 'high';
      c.drawImage(image, 0, 0, w > 0 ? w : image.width, h > 0 ? h : image.height);
      c.globalAlpha = 1;
    },
    pendingImages() {
      return [...images.values()].filter((v) => v instanceof Promise);
    },
    font: '',
    fillText(text, font, x, y, rgb, alpha) {
      const c = this.ctx;
      c.font = font;
      c.textBaseline = 'alphabetic';
      c.textAlign = 'left';
      c.fillStyle = css(rgb, alpha);
      c.fillText(text, x, y);
    },
    pushGroup(x0, y0, x1, y1) {
      const layer = makeCanvas(Math.max(1, x1 - x0), Math.max(1, y1 - y0));
      this.stack.push({ ctx: this.ctx, ox: this.ox, oy: this.oy });
      this.ctx = layer.getContext('2d');
      this.ox = x0;
      this.oy = y0;
    },
    popGroup(alpha, tint, glows) {
      let layer = this.ctx.canvas;
      const ox = this.ox, oy = this.oy;
      const up = this.stack.pop();
      this.ctx = up.ctx;
      this.ox = up.ox;
      this.oy = up.oy;
      if (tint) applyTint(layer, tint);
      for (let i = 0; i < glows.length; i += 6) layer = withGlow(layer, glows.subarray(i, i + 6));
      const c = this.ctx;
      c.save();
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.globalAlpha = alpha;
      c.drawImage(layer, ox - this.ox, oy - this.oy);
      c.restore();
    },
  };

  const clampByte = (v) => (v < 0 ? 0 : v > 255 ? 255 : Math.round(v));

  // Colour transform of every pixel: out = in * multiplier + offset.
  function applyTint(layer, t) {
    const c = layer.getContext('2d');
    const image = c.getImageData(0, 0, layer.width, layer.height);
    const d = image.data;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 3] === 0) continue;
      d[i] = clampByte(d[i] * t[0] + t[4]);
      d[i + 1] = clampByte(d[i + 1] * t[1] + t[5]);
      d[i + 2] = clampByte(d[i + 2] * t[2] + t[6]);
      d[i + 3] = clampByte(d[i + 3] * t[3] + t[7]);
    }
    c.putImageData(image, 0, 0);
  }

  // One box pass along rows or columns, zeros beyond the edges.
  function boxPass(src, dst, w, h, radius, horizontal) {
    const lines = horizontal ? h : w, length = horizontal ? w : h, step = horizontal ? 1 : w;
    const norm = 1 / (2 * radius + 1);
    for (let line = 0; line < lines; ++line) {
      const base = horizontal ? line * w : line;
      const at = (i) => (i < 0 || i >= length ? 0 : src[base + i * step]);
      let sum = 0;
      for (let i = -radius; i <= radius; ++i) sum += at(i);
      for (let i = 0; i < length; ++i) {
        dst[base + i * step] = sum * norm;
        sum += at(i + radius + 1) - at(i - radius);
      }
    }
  }

  // The layer over its glow: the alpha blurred by box passes, scaled by the
  // strength, in the glow's colour.
  function withGlow(layer, g) {
    const [rgb, alpha, rx, ry, strength, quality] = g;
    const w = layer.width, h = layer.height;
    const source = layer.getContext('2d').getImageData(0, 0, w, h).data;
    let mask = new Float32Array(w * h), tmp = new Float32Array(w * h);
    for (let i = 0; i < w * h; ++i) mask[i] = source[i * 4 + 3] / 255;
    for (let pass = 0; pass < quality; ++pass) {
      if (rx > 0) {
        boxPass(mask, tmp, w, h, rx, true);
        [mask, tmp] = [tmp, mask];
      }
      if (ry > 0) {
        boxPass(mask, tmp, w, h, ry, false);
        [mask, tmp] = [tmp, mask];
      }
    }
    const out = makeCanvas(w, h);
    const oc = out.getContext('2d');
    const image = oc.createImageData(w, h);
    const d = image.data;
    const r = (rgb >> 16) & 255, gr = (rgb >> 8) & 255, b = rgb & 255;
    for (let i = 0; i < w * h; ++i) {
      d[i * 4] = r;
      d[i * 4 + 1] = gr;
      d[i * 4 + 2] = b;
      d[i * 4 + 3] = Math.round(Math.min(1, mask[i] * strength) * alpha * 255);
    }
    oc.putImageData(image, 0, 0);
    oc.drawImage(layer, 0, 0);
    return out;
  }

  // ---------- text metrics ----------
  const measureCtx = makeCanvas(8, 8).getContext('2d');
  // The font's ascent and descent, measured at 1000 px and scaled: the
  // browser rounds them to whole pixels at the size itself.
  const faces = new Map();
  function faceOf(font) {
    if (!faces.has(font)) {
      const size = parseFloat((/([\d.]+)px/.exec(font) || [0, 24])[1]);
      measureCtx.font = font.replace(/[\d.]+px/, '1000px');
      const m = measureCtx.measureText(' ');
      faces.set(font, [(m.fontBoundingBoxAscent * size) / 1000, (m.fontBoundingBoxDescent * size) / 1000]);
    }
    return faces.get(font);
  }

  function measureText(text, font) {
    const face = faceOf(font);
    measureCtx.font = font;
    const m = measureCtx.measureText(text);
    return [m.width, m.actualBoundingBoxLeft, m.actualBoundingBoxRight, m.actualBoundingBoxAscent,
      m.actualBoundingBoxDescent, face[0], face[1]];
  }

  // ---------- sound: Web Audio ----------
  const sound = {
    ctx: null,
    playing: new Map(),
    decoded: new Map(), // url -> Promise<AudioBuffer>, the last few
    context() {
      if (!this.ctx) this.ctx = new (window.AudioContext || window.webkitAudioContext)();
      return this.ctx;
    },
    unlock() {
      const c = this.context();
      if (c.state === 'suspended') c.resume();
    },
    load(url) {
      if (this.decoded.has(url)) {
        const p = this.decoded.get(url);
        this.decoded.delete(url);
        this.decoded.set(url, p);
        return p;
      }
      const p = fetch(url)
        .then((r) => {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        })
        .then((buffer) => this.context().decodeAudioData(buffer));
      p.catch(() => this.decoded.delete(url));
      this.decoded.set(url, p);
      while (this.decoded.size > 12) this.decoded.delete(this.decoded.keys().next().value);
      return p;
    },
    play(id, url, bytes) {
      const entry = { stopped: false, source: null, timer: 0 };
      this.playing.set(id, entry);
      const ended = () => {
        if (entry.stopped) return;
        entry.stopped = true;
        this.playing.delete(id);
        program._tally_sound_ended(id);
      };
      const buffer = bytes ? this.context().decodeAudioData(bytes.buffer) : this.load(url);
      buffer.then((b) => {
        if (entry.stopped) return;
        const c = this.context();
        if (c.state === 'running') {
          const source = c.createBufferSource();
          source.buffer = b;
          source.connect(c.destination);
          source.onended = ended;
          source.start();
          entry.source = source;
        } else {
          // No sound allowed yet: silent, and it still ends in its time.
          entry.timer = setTimeout(ended, b.duration * 1000);
        }
      }).catch((e) => {
        log('cannot play ' + (url || 'an embedded sound') + ': ' + e.message);
        if (entry.stopped) return;
        entry.stopped = true;
        this.playing.delete(id);
        program._tally_sound_failed(id);
      });
    },
    stop(id) {
      const entry = this.playing.get(id);
      if (!entry) return;
      entry.stopped = true;
      this.playing.delete(id);
      if (entry.source) {
        entry.source.onended = null;
        try {
          entry.source.stop();
        } catch (e) { /* never started */ }
      }
      clearTimeout(entry.timer);
    },
  };

  // ---------- the page ----------
  const screenshots = {};
  const web = {
    gfx,
    sound,
    measureText,
    fetchModule,
    setHandCursor(hand) {
      canvas.style.cursor = hand ? 'pointer' : 'default';
    },
    // A browser allows full screen only in a gesture's handler (for touch
    // and pen, the release): a request it refuses waits for the next one.
    wantFullScreen: false,
    setFullScreen(on) {
      web.wantFullScreen = on;
      web.applyFullScreen();
    },
    applyFullScreen() {
      const el = document.documentElement;
      if (web.wantFullScreen && !document.fullscreenElement && el.requestFullscreen) el.requestFullscreen().catch(() => {});
      if (!web.wantFullScreen && document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
    fullScreen() {
      return !!document.fullscreenElement;
    },
    showClosed() {
      canvas.style.display = 'none';
      document.getElementById('closed').style.display = 'flex';
    },
    debugLog: log,
    resizeCanvas(w, h) {
      canvas.width = w;
      canvas.height = h;
    },
    storeScreenshot(name, vx, vy, vw, vh, w, h) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').drawImage(canvas, vx, vy, vw, vh, 0, 0, w, h);
      screenshots[name] = c.toDataURL('image/png');
    },
  };

  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      program._tally_redraw_all();
    }
  }

  function toCanvas(e) {
    const box = canvas.getBoundingClientRect();
    return [((e.clientX - box.left) * canvas.width) / box.width, ((e.clientY - box.top) * canvas.height) / box.height];
  }

  function listen() {
    const send = (kind) => (e) => {
      if (!e.isPrimary) return;
      e.preventDefault();
      if (kind === 1) canvas.setPointerCapture(e.pointerId);
      const [x, y] = toCanvas(e);
      pointer(kind, x, y);
      if (kind !== 0 && e.type !== 'pointercancel') {
        // Sound and full screen need a gesture; a press, or a touch's release, is one.
        sound.unlock();
        if (web.wantFullScreen && !document.fullscreenElement) web.applyFullScreen();
      }
    };
    canvas.addEventListener('pointermove', send(0));
    canvas.addEventListener('pointerdown', send(1));
    canvas.addEventListener('pointerup', send(2));
    canvas.addEventListener('pointercancel', send(2));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('resize', fitCanvas);
  }

  let firstFrame = true;
  function loop(now) {
    fitCanvas();
    program._tally_frame(now, canvas.width, canvas.height);
    if (firstFrame) {
      firstFrame = false;
      performance.mark('tally-first-frame');
    }
    requestAnimationFrame(loop);
  }

  async function loadProgram(settings = {}) {
    const fonts = [document.fonts.load('24px "Noto Sans CJK SC"'), document.fonts.load('bold 24px "Noto Sans CJK SC"')];
    const index = fetch('content/index.json').then((r) => r.json());
    program = await createTally(Object.assign({ web, locateFile: (file) => file }, settings));
    contentIndex = await index;
    await Promise.all(fonts).catch(() => log('the course font did not load'));
    program._tally_init();
    programLoaded(program);
  }

  async function startCourse() {
    const name = normalise(startModule || 'start.tmod');
    const first = fetchContent(name);
    await loadProgram();
    await first;
    program.ccall('tally_start', null, ['string', 'number', 'string'], [startModule, kiosk ? 1 : 0, startSeed]);
    prefetchAfter(name);
    document.getElementById('loading').style.display = 'none';
    listen();
    requestAnimationFrame(loop);
  }

  // Automation: every module fetched first, so that runs read them at once
  // as the native headless host does.
  // Each run has a program of its own, as each `tally --headless` is a
  // process of its own: nothing a run leaves behind reaches the next. The
  // program is compiled once and the content fetched once.
  let compiled = null;
  let lengths = '{}';
  function freshSettings() {
    return {
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
        return {};
      },
    };
  }

  async function startAutomation() {
    compiled = await WebAssembly.compileStreaming(fetch('tally.wasm'));
    await loadProgram(freshSettings());
    lengths = await fetch('content/sound-lengths.json').then((r) => r.text());
    await fetchAll(modules());
    document.getElementById('loading').style.display = 'none';
  }

  async function freshProgram() {
    const fresh = await createTally(Object.assign({ web }, freshSettings()));
    for (const [path, bytes] of contentBytes) install(fresh, path, bytes);
    fresh._tally_init();
    fresh.ccall('tally_set_sound_lengths', 'number', ['string'], [lengths]);
    program = fresh;
    return fresh;
  }

  if (automation) {
    const ready = startAutomation();
    window.tally = {
      ready,
      screenshots,
      exitCode: 0,
      // Runs a script as `tally --headless --seed N [--kiosk] --script - MODULE` does
      // and resolves with its output. Images are decoded by the browser in
      // the background: a run whose screenshots met one still decoding runs
      // again once it is ready (the virtual clock gives the same run).
      async run(script, options = {}) {
        await ready;
        const module = options.module !== undefined ? options.module : startModule;
        const seed = options.seed !== undefined && options.seed !== null ? String(options.seed) : startSeed;
        let out = '';
        for (let pass = 0; pass < 4; ++pass) {
          gfx.missedImages = false;
          await freshProgram();
          out = program.ccall('tally_run_script', 'string', ['string', 'string', 'string', 'number'],
            [script, module, seed, options.kiosk ? 1 : 0]);
          const pending = gfx.pendingImages();
          if (!gfx.missedImages || !pending.length) break;
          await Promise.all(pending);
        }
        window.tally.exitCode = program._tally_last_exit_code();
        return out;
      },
    };
  } else {
    startCourse().catch((e) => log('cannot start: ' + e.message));
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
