// A stand-in for the browser's Web Audio and document under node, for the
// page's sound output tests (web_audio_test.cpp). It keeps what the browser
// would be told: the graph's connections and gains, each buffer's samples and
// each started sound, and it reports a sound's end only when a test says the
// browser would (after its last sample, or some time after a stop).
(function () {
  class Param {
    constructor(value) { this.value = value; }
  }
  class Node {
    constructor(ctx) { this.ctx = ctx; this.to = null; }
    connect(to) { this.to = to; return to; }
    disconnect() { this.to = null; }
  }
  class Gain extends Node {
    constructor(ctx) { super(ctx); this.gain = new Param(1); }
  }
  class BufferSource extends Node {
    constructor(ctx) {
      super(ctx);
      this.buffer = null;
      this.playbackRate = new Param(1);
      this.onended = null;
      this.started = false;
      this.stopped = false;
    }
    start() {
      if (this.started) throw new Error('InvalidStateError: started twice');
      this.started = true;
      this.ctx.sounds.push(this);
    }
    stop() { this.stopped = true; }
  }
  class AudioBuffer {
    constructor(channels, frames, rate) {
      this.numberOfChannels = channels;
      this.length = frames;
      this.sampleRate = rate;
      this.channels = [];
      for (let c = 0; c < channels; ++c) this.channels.push(new Float32Array(frames));
    }
    getChannelData(c) { return this.channels[c]; }
  }
  class Context {
    constructor() {
      this.state = fake.startState;
      this.destination = new Node(this);
      this.sounds = [];
      fake.contexts.push(this);
    }
    createGain() { return new Gain(this); }
    createBuffer(channels, frames, rate) {
      if (!(rate >= 3000 && rate <= 768000)) throw new Error('NotSupportedError: sample rate ' + rate);
      return new AudioBuffer(channels, frames, rate);
    }
    createBufferSource() {
      fake.made++;
      return new BufferSource(this);
    }
    resume() {
      fake.resumes++;
      if (fake.resumeAllowed) this.state = 'running';
      return Promise.resolve();
    }
    close() { this.state = 'closed'; return Promise.resolve(); }
  }

  const listeners = new Map();
  const fake = {
    startState: 'running',
    resumeAllowed: true,
    resumes: 0,
    made: 0,  // buffer sources
    contexts: [],
    Context: Context,
    get ctx() { return this.contexts[this.contexts.length - 1]; },
    // The gains from a sound's node to the speakers multiplied, or -1 if it does not reach them.
    level(sound) {
      let level = 1;
      for (let node = sound.to; node; node = node.to) {
        if (node === sound.ctx.destination) return level;
        level *= node.gain.value;
      }
      return -1;
    },
    dispatch(type) {
      for (const handler of [...(listeners.get(type) || [])]) handler({ type: type });
    },
    listening() {
      let count = 0;
      for (const set of listeners.values()) count += set.size;
      return count;
    },
    reset() {
      this.startState = 'running';
      this.resumeAllowed = true;
      this.resumes = 0;
      listeners.clear();
      globalThis.AudioContext = Context;
    },
  };
  globalThis.fakeWebAudio = fake;
  globalThis.AudioContext = Context;
  globalThis.document = {
    addEventListener(type, handler) {
      if (!listeners.has(type)) listeners.set(type, new Set());
      listeners.get(type).add(handler);
    },
    removeEventListener(type, handler) {
      if (listeners.has(type)) listeners.get(type).delete(handler);
    },
  };
})();
