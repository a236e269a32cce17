// Runs the Khronos glTF validator over the .glb files named on the command
// line and prints one JSON line per file: its name, the validator's counts of
// errors, warnings, infos and hints, and every issue that is not a hint.
// Exits 1 when any file has an error; 2 when a file cannot be read.
'use strict';
const fs = require('fs');
const validator = require('gltf-validator');

async function check(name) {
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(name)), {
    maxIssues: 0,
  });
  const issues = report.issues;
  const listed = issues.messages.filter((m) => m.severity < 3);
  console.log(JSON.stringify({
    file: name,
    errors: issues.numErrors,
    warnings: issues.numWarnings,
    infos: issues.numInfos,
    hints: issues.numHints,
    issues: listed.map((m) => `${m.code} ${m.pointer || ''} ${m.message}`),
  }));
  return issues.numErrors;
}

(async () => {
  let errors = 0;
  for (const name of process.argv.slice(2)) errors += await check(name);
  process.exit(errors > 0 ? 1 : 0);
})().catch((error) => {
  console.error(String(error));
  process.exit(2);
});
