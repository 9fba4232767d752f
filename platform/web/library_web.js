// JavaScript pieces the WebAssembly side links against. SDL's audio and main-loop code call these
// runtime helpers (emcc pulls them in for its own SDL port, not for ours); WebMain calls
// tw_web_link_runtime once so that they are kept.
mergeInto(LibraryManager.library, {
  tw_web_link_runtime__deps: ["$autoResumeAudioContext", "$dynCall"],
  tw_web_link_runtime: function () {},
});
