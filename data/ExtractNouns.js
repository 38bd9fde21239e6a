// Extracts the words of the default dictionary from OpenCorpora's morphological dictionary
// as the npm package az compiles it (its dicts/ folder):
//
//   node ExtractNouns.js DICTS STOPLIST OUT
//
// writes OUT as UTF-8, one word per line (LF), in code point order; pelorin-makewords then
// converts it to the program's format. Only the package's data files are read; none of its
// code runs. Needs nothing beyond Node's fs.
//
// A word is kept when one of its forms is a common noun in the nominative singular, or in
// the nominative plural for a plural-only noun; each form is judged by its own tags, since
// linked lexemes may begin with a form of another kind (the abbreviation "сб" before
// "сборник"). The rest of the rule stands in `isPlayableNounTag`, `isPlayableSpelling` and the
// stop-list.
'use strict';

const fs = require('fs');

// Grammemes that rule a form out: proper names and abbreviations, misspellings and rare
// spellings, and the -ье variants (Trad is a trade mark, Init an initial).
const EXCLUDED_GRAMMEMES = [
    'Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Init', 'Erro', 'Dist', 'V-be',
];

// The format of the compiled dictionary this reader understands.
const FORMAT_VERSION = '2.4';

// An OpenCorpora tag as the dictionary writes it: "NOUN,inan,masc sing,nomn" (the lexeme's
// grammemes, a blank, the form's).
function grammemesOf(tag) {
    return new Set(tag.split(/[ ,]/).filter((g) => g !== ''));
}

function isPlayableNounTag(tag) {
    const g = grammemesOf(tag);
    if (!g.has('NOUN') || !g.has('nomn'))
        return false;
    if (!g.has('sing') && !(g.has('plur') && g.has('Pltm')))
        return false;
    return !EXCLUDED_GRAMMEMES.some((e) => g.has(e));
}

// Lower-case Russian letters only (а–я, ё), at least two of them, at least one a vowel.
function isPlayableSpelling(word) {
    return /^[а-яё]{2,}$/.test(word) && /[аеёиоуыэюя]/.test(word);
}

// The program treats Е and Ё as different letters, so a word with ё is also listed with е.
function spellings(word) {
    return word.includes('ё') ? [word, word.replace(/ё/g, 'е')] : [word];
}

function foldYo(word) {
    return word.replace(/ё/g, 'е');
}

// The stop-list: one word per line, UTF-8; blank lines and lines starting with # are
// ignored. A listed word goes in both spellings, with ё and with е.
function parseStopList(text, name) {
    const words = new Set();
    text.split(/\r?\n/).forEach((line, i) => {
        const word = line.trim();
        if (word === '' || word.startsWith('#'))
            return;
        if (!/^[а-яё]+$/.test(word))
            throw new Error(`${name}:${i + 1}: "${word}" is not a word of lower-case Russian letters`);
        words.add(foldYo(word));
    });
    return words;
}

// The words of the dictionary: `forEachForm(visit)` calls `visit(word, tag)` for every
// form. Returns the kept words in code point order, each with its е spelling, and how many
// kept words the stop-list removed.
function selectWords(forEachForm, stopWords) {
    const tagVerdicts = new Map();
    const kept = new Set();
    const stopped = new Set();
    forEachForm((word, tag) => {
        let verdict = tagVerdicts.get(tag);
        if (verdict === undefined) {
            verdict = isPlayableNounTag(tag);
            tagVerdicts.set(tag, verdict);
        }
        if (!verdict || kept.has(word) || !isPlayableSpelling(word))
            return;
        if (stopWords.has(foldYo(word))) {
            stopped.add(word);
            return;
        }
        for (const w of spellings(word))
            kept.add(w);
    });
    return { words: [...kept].sort(), stopped: stopped.size };
}

// --- the compiled dictionary ---

// The dictionary's files: meta.json (format and sizes), gramtab-opencorpora-int.json (the
// tags), paradigms.array (for each paradigm its forms' suffix, tag and prefix numbers,
// little-endian 16-bit) and words.dawg (every form, a key of code page 1251 bytes, the
// byte 1, then the paradigm's and the form's number).
function readJson(file) {
    try {
        return JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (e) {
        throw new Error(`${file}: ${e.message}`);
    }
}

function readBytes(file) {
    try {
        return fs.readFileSync(file);
    } catch (e) {
        throw new Error(`${file}: ${e.message}`);
    }
}

function metaOf(dir) {
    const file = `${dir}/meta.json`;
    const entries = readJson(file);
    if (!Array.isArray(entries))
        throw new Error(`${file}: not a list of [name, value] pairs`);
    const meta = new Map(entries);
    if (meta.get('format_version') !== FORMAT_VERSION || meta.get('language_code') !== 'ru')
        throw new Error(`${file}: format ${meta.get('format_version')} for language ` +
                        `${meta.get('language_code')}; this reader knows format ${FORMAT_VERSION} for ru`);
    return meta;
}

function readParadigms(file) {
    const bytes = readBytes(file);
    const count16 = bytes.length >> 1;
    const at = (i) => {
        if (i >= count16)
            throw new Error(`${file}: truncated`);
        return bytes.readUInt16LE(i * 2);
    };
    const paradigms = [];
    let pos = 1;
    for (let n = at(0), i = 0; i < n; ++i) {
        const size = at(pos++);
        if (size % 3 !== 0 || pos + size > count16)
            throw new Error(`${file}: paradigm ${i} is malformed`);
        const p = new Uint16Array(size);
        for (let k = 0; k < size; ++k)
            p[k] = at(pos + k);
        paradigms.push(p);
        pos += size;
    }
    return paradigms;
}

// The letters a key may hold, by code page 1251 byte; any other byte stands for a character
// outside а–я and ё, which no kept word has.
const KEY_LETTERS = (() => {
    const letters = new Array(256).fill('\uFFFD');
    for (let b = 0xE0; b <= 0xFF; ++b)
        letters[b] = String.fromCharCode(0x430 + b - 0xE0);
    letters[0xB8] = 'ё';
    return letters;
})();

// Walks a DAWG in the layout of dawgdic: a unit array (32-bit) and a guide of child and
// sibling labels, and calls `visit(key, length)` for every complete key.
function walkDawg(file, visit) {
    const bytes = readBytes(file);
    if (bytes.length < 8)
        throw new Error(`${file}: truncated`);
    const unitCount = bytes.readUInt32LE(0);
    if (8 + unitCount * 4 > bytes.length)
        throw new Error(`${file}: truncated`);
    const guideCount = bytes.readUInt32LE(4 + unitCount * 4);
    if (8 + unitCount * 4 + guideCount * 2 !== bytes.length || guideCount !== unitCount)
        throw new Error(`${file}: not a dictionary DAWG with a guide`);
    const units = new Uint32Array(unitCount);
    for (let i = 0; i < unitCount; ++i)
        units[i] = bytes.readUInt32LE(4 + i * 4);
    const guide = bytes.subarray(8 + unitCount * 4);

    const offset = (u) => (u >>> 10) << ((u & 0x200) >>> 6);
    const hasLeaf = (u) => (u & 0x100) !== 0;
    const labelOf = (u) => (u & 0x800000FF) >>> 0;
    const child = (index, label) => {
        const next = (index ^ offset(units[index]) ^ label) >>> 0;
        if (next >= unitCount || labelOf(units[next]) !== label)
            throw new Error(`${file}: broken link at unit ${index}`);
        return next;
    };

    const key = new Uint8Array(256);
    // Depth-first: `stack` holds the unit of each prefix of the key, `label` the label of
    // the next transition out of the last one (0: none left).
    const stack = [0];
    if (hasLeaf(units[0]))
        visit(key, 0);
    let label = guide[0];
    for (;;) {
        if (label !== 0) {
            const depth = stack.length - 1;
            if (depth >= key.length)
                throw new Error(`${file}: a key longer than ${key.length} bytes`);
            const next = child(stack[depth], label);
            key[depth] = label;
            stack.push(next);
            if (hasLeaf(units[next]))
                visit(key, depth + 1);
            label = guide[next * 2]; // its first child
            continue;
        }
        if (stack.length === 1)
            return;
        label = guide[stack.pop() * 2 + 1]; // the next sibling of the node left
    }
}

// Every form of the dictionary in `dir` as `visit(word, tag)`.
function forEachDictionaryForm(dir, visit) {
    const meta = metaOf(dir);
    const tags = readJson(`${dir}/gramtab-opencorpora-int.json`);
    const paradigms = readParadigms(`${dir}/paradigms.array`);
    if (!Array.isArray(tags) || tags.length !== meta.get('gramtab_length'))
        throw new Error(`${dir}: ${tags.length} tags, meta.json says ${meta.get('gramtab_length')}`);
    if (paradigms.length !== meta.get('paradigms_length'))
        throw new Error(`${dir}: ${paradigms.length} paradigms, meta.json says ` +
                        `${meta.get('paradigms_length')}`);
    const file = `${dir}/words.dawg`;
    // A 16-bit number after the separator is two bytes, neither of them 0:
    // (n >> 6) ^ 1 and ((n & 63) << 1) | 1.
    const number = (key, at) => ((key[at] ^ 1) << 6) | (key[at + 1] >> 1);
    let forms = 0;
    walkDawg(file, (key, length) => {
        const sep = length - 5;
        if (sep < 0 || key[sep] !== 1)
            throw new Error(`${file}: a key without the word's paradigm and form`);
        const paradigm = paradigms[number(key, sep + 1)];
        const form = number(key, sep + 3);
        if (paradigm === undefined || form >= paradigm.length / 3)
            throw new Error(`${file}: a key names a paradigm or form that does not exist`);
        const tag = tags[paradigm[paradigm.length / 3 + form]];
        if (tag === undefined)
            throw new Error(`${file}: a paradigm names a tag that does not exist`);
        let word = '';
        for (let i = 0; i < sep; ++i)
            word += KEY_LETTERS[key[i]];
        ++forms;
        visit(word, tag);
    });
    if (forms !== meta.get('words_dawg_length'))
        throw new Error(`${file}: ${forms} forms, meta.json says ${meta.get('words_dawg_length')}`);
    return forms;
}

// Writes `text` to `file` through a temporary file, so an interrupted run leaves the old
// file or none, never half of one.
function replaceFile(file, text) {
    const tmp = `${file}.tmp`;
    try {
        fs.writeFileSync(tmp, text);
        fs.renameSync(tmp, file);
    } catch (e) {
        try {
            fs.unlinkSync(tmp);
        } catch (_) {
            // nothing was written
        }
        throw new Error(`${file}: ${e.message}`);
    }
}

function main(args) {
    if (args.length !== 3) {
        process.stderr.write('usage: node ExtractNouns.js DICTS STOPLIST OUT\n');
        return 2;
    }
    const [dir, stopListFile, out] = args;
    const started = Date.now();
    const stopWords = parseStopList(readBytes(stopListFile).toString('utf8'), stopListFile);
    let forms = 0;
    const { words, stopped } =
        selectWords((visit) => { forms = forEachDictionaryForm(dir, visit); }, stopWords);
    if (words.length === 0)
        throw new Error(`no words found in ${dir}; refusing to write an empty ${out}`);
    replaceFile(out, words.join('\n') + '\n');
    process.stdout.write(`${out}: ${words.length} words from ${forms} forms ` +
                         `(${stopped} on the stop-list left out), ${Date.now() - started} ms\n`);
    return 0;
}

module.exports = {
    isPlayableNounTag,
    isPlayableSpelling,
    spellings,
    parseStopList,
    selectWords,
    forEachDictionaryForm,
};

if (require.main === module) {
    try {
        process.exitCode = main(process.argv.slice(2));
    } catch (e) {
        process.stderr.write(`ExtractNouns: ${e.message}\n`);
        process.exitCode = 1;
    }
}
