// Packs a JSON file for the page: drops the whitespace between tokens and nothing else, so every
// number, name and key reads exactly as written (6 stays an integer, 6.0 a fraction) and the game
// checks the same level it would read from the levels folder.
//   node web/pack-json.mjs <in.json> <out.json>
import { readFileSync, writeFileSync, renameSync } from "node:fs";

const [input, output] = process.argv.slice(2);
const text = readFileSync(input, "utf8");
let packed = "";
let inString = false;
for (let i = 0; i < text.length; ++i) {
  const c = text[i];
  if (inString) {
    packed += c;
    if (c === "\\") packed += text[++i] ?? "";
    else if (c === '"') inString = false;
  } else if (c === '"') {
    packed += c;
    inString = true;
  } else if (c !== " " && c !== "\n" && c !== "\r" && c !== "\t") {
    packed += c;
  }
}
writeFileSync(`${output}.${process.pid}`, packed);
renameSync(`${output}.${process.pid}`, output);
