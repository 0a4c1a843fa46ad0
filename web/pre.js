// Runs inside the generated script before main(): where the game finds its files in the page's
// virtual file system, and how its data folder is kept in browser storage.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data file mounts assets/ at /assets (see cmake/web/WebProject.cmake).
  ENV.SCRUBIN_ASSETS = "/assets";
  // Saves go to /data/scrubin, which the engine keeps in browser storage.
  ENV.XDG_DATA_HOME = "/data";
});

// The data folder in browser storage (engine/platform/WebHost.cpp drives it). IndexedDB holds the
// folder; writing it back is asynchronous and takes a few tens of milliseconds, so a page hidden
// or closed right after a save could lose it. Files written since the last finished write-back
// are therefore also kept, when the page may go away, in localStorage (synchronous, small) and
// put back on the next start when they are newer than what IndexedDB returned.
var ScrubinStorage = {
  folder: "",
  key: "",
  unsaved: {},   // written since the last write-back started
  inFlight: {},  // written before the write-back under way started
  released: false,

  mount: function (folder, done) {
    var self = ScrubinStorage;
    self.folder = folder;
    self.key = "scrubin-unsaved:" + folder;
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      console.error("Storage: cannot mount " + folder + ": " + e);
      done(false, 0);
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        console.error("Storage: cannot load " + folder + ": " + err);
        done(false, 0);
        return;
      }
      done(true, self.putBack());
    });
  },

  // A write of `path`; it goes into the next write-back.
  note: function (path) { ScrubinStorage.unsaved[path] = true; },

  sync: function (done) {
    var self = ScrubinStorage;
    for (var path in self.unsaved) self.inFlight[path] = true;
    self.unsaved = {};
    FS.syncfs(false, function (err) {
      if (err) {
        console.error("Storage: cannot write back the data folder: " + err);
        for (var p in self.inFlight) self.unsaved[p] = true;
      } else if (Object.keys(self.unsaved).length === 0) {
        // Everything is in IndexedDB: a copy kept for the next start is of no more use.
        try { localStorage.removeItem(self.key); } catch (e) {}
      }
      self.inFlight = {};
      done(!err);
    });
  },

  // Keeps the files not yet in IndexedDB in localStorage, at once.
  keepUnsaved: function () {
    var self = ScrubinStorage;
    if (self.released || !self.key) return;
    var paths = Object.keys(self.inFlight).concat(Object.keys(self.unsaved));
    if (paths.length === 0) return;
    var kept = {};
    paths.forEach(function (path) {
      try {
        kept[path] = { mtime: FS.stat(path).mtime.getTime(), data: self.toBase64(FS.readFile(path)) };
      } catch (e) {
        // Gone again (a temporary file): nothing to keep.
      }
    });
    try {
      localStorage.setItem(self.key, JSON.stringify(kept));
    } catch (e) {
      console.warn("Storage: cannot keep the last save for the next start: " + e);
    }
  },

  // Puts back what an earlier page kept and IndexedDB did not get; how many files.
  putBack: function () {
    var self = ScrubinStorage, restored = 0, kept = null;
    try { kept = JSON.parse(localStorage.getItem(self.key) || "null"); } catch (e) { kept = null; }
    if (!kept || typeof kept !== "object") return 0;
    Object.keys(kept).forEach(function (path) {
      var entry = kept[path];
      if (!entry || typeof entry.data !== "string" || typeof entry.mtime !== "number") return;
      if (path.indexOf(self.folder + "/") !== 0 || path.indexOf("/../") >= 0) return;
      var have = -1;
      try { have = FS.stat(path).mtime.getTime(); } catch (e) { have = -1; }
      if (have >= entry.mtime) return;
      try {
        FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
        FS.writeFile(path, self.fromBase64(entry.data));
        FS.utime(path, entry.mtime, entry.mtime);
        self.unsaved[path] = true;
        restored++;
      } catch (e) {
        console.warn("Storage: cannot put back " + path + ": " + e);
      }
    });
    if (restored === 0) {
      try { localStorage.removeItem(self.key); } catch (e) {}
    }
    return restored;
  },

  toBase64: function (bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  },

  fromBase64: function (text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
};
