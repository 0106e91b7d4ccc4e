// Runs before the program starts. The writable directory (/data) lives in
// the browser's IndexedDB: it is read back before main() and written out
// after the program saves a file and whenever the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  Module.addRunDependency('pelmora-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('pelmora: saved progress could not be read back: ' + err);
    Module.removeRunDependency('pelmora-data');
  });
});

// Writes /data out to IndexedDB; calls made while a write is under way are
// folded into one more write after it.
Module.pelmoraPersist = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('pelmora: progress could not be stored: ' + err);
      busy = false;
      if (again) { again = false; run(); }
    });
  }
  return function () { if (busy) { again = true; } else { run(); } };
})();

// Before the page is hidden (or left), saves still on their way are
// finished, then /data is stored.
function pelmoraStoreBeforeHiding() {
  if (Module._pelmora_flush_saves) Module._pelmora_flush_saves();
  if (Module.pelmoraPersist) Module.pelmoraPersist();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') pelmoraStoreBeforeHiding();
});
window.addEventListener('pagehide', pelmoraStoreBeforeHiding);

// SDL's browser audio driver calls a helper that later emscripten releases
// provide: browsers keep an audio context suspended until the player touches
// the page, so resume it on the first touch, click or key.
var autoResumeAudioContext = function (context) {
  var resume = function () {
    if (context.state === 'suspended') context.resume();
    ['touchend', 'mousedown', 'keydown'].forEach(function (name) { document.removeEventListener(name, resume, true); });
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function (name) { document.addEventListener(name, resume, true); });
};

// SDL's browser audio calls dynCall, which this emscripten release leaves
// out of the runtime: call the function in the table directly (the audio
// callback's signature has no 64-bit arguments).
var dynCall = function (signature, pointer, args) {
  return getWasmTableEntry(pointer).apply(null, args || []);
};
