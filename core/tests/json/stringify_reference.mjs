// Reference output for the serializer tests: what node's JSON.parse and
// JSON.stringify make of each request. One request per line of the input
// file, one answer per line of output:
//   text <hex of the file bytes>  -> decoded as a UTF-8 file is, then parsed
//   bits <16 hex digits>          -> the double with that IEEE 754 bit pattern
// The answer is the hex of the UTF-8 bytes of JSON.stringify(value, null, n)
// for n = 2, 0 and 4, separated by spaces, or "error" when JSON.parse throws.
import { readFileSync } from 'node:fs';

const hex = (text) => Buffer.from(text, 'utf8').toString('hex');

function valueOf(kind, payload) {
  if (kind === 'bits') {
    return Buffer.from(payload, 'hex').readDoubleBE(0);
  }
  return JSON.parse(new TextDecoder().decode(Buffer.from(payload, 'hex')));
}

const answers = [];
for (const line of readFileSync(process.argv[2], 'utf8').split('\n')) {
  if (line === '') continue;
  const [kind, payload] = line.split(' ');
  let value;
  try {
    value = valueOf(kind, payload ?? '');
  } catch {
    answers.push('error');
    continue;
  }
  answers.push([2, 0, 4].map((indent) => hex(JSON.stringify(value, null, indent))).join(' '));
}
process.stdout.write(answers.join('\n') + '\n');
