// Runs inside the generated script before main(): where the game finds its files in the page's
// virtual file system.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data file mounts assets/ at /assets (see cmake/web/WebProject.cmake).
  ENV.SCRUBIN_ASSETS = "/assets";
  // Saves go to /data/scrubin, which the engine keeps in browser storage.
  ENV.XDG_DATA_HOME = "/data";
});
