// JavaScript the web host links in (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio for the page calls these runtime helpers from its own JavaScript; naming them as
  // dependencies of a function the host calls links them in.
  lakeshine_link_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  lakeshine_link_audio_helpers: function () {},
});
