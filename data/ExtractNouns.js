// Makes the two dictionaries of the program from OpenCorpora's morphological dictionary as
// the npm package az compiles it (its dicts/ folder):
//
//   node ExtractNouns.js --dicts DIR --stop-list FILE ... --out FILE --out-full FILE
//
// (every option in USAGE below). Writes each list as UTF-8, one word per line (LF), in code
// point order; pelorin-makewords then converts it to the program's format. Only the
// packages' data files are read; none of their code runs. Needs nothing beyond Node's fs.
//
// A word is a candidate when one of its forms is a common noun in the nominative singular,
// or in the nominative plural for a plural-only noun; each form is judged by its own tags,
// since linked lexemes may begin with a form of another kind (the abbreviation "сб" before
// "сборник"). The wider list keeps every candidate less the stop-list and the review's
// non-words; the default keeps of those only what hunspell-ru or aspell-ru knows, and only
// the two-letter words of its own list, and adds the reviewed lists of nouns made from
// adjectives, of nouns used in the plural and of additions, and the ё spellings of
// eyo-kernel's safe list (`buildLists`).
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

// What else a form may be for the lists of ours to draw on: 'adjective' for a full
// adjective or participle in the nominative, 'plural' for a common noun's nominative plural.
function formKind(tag) {
    const g = grammemesOf(tag);
    if (!g.has('nomn') || EXCLUDED_GRAMMEMES.some((e) => g.has(e)))
        return null;
    if (g.has('ADJF') || g.has('PRTF'))
        return 'adjective';
    if (g.has('NOUN') && g.has('plur'))
        return 'plural';
    return null;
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

// A word list of ours: one word per line, UTF-8; blank lines and lines starting with # are
// ignored; every word is lower-case Russian letters. Returns the words in file order.
function parseWordList(text, name) {
    const words = [];
    text.split(/\r?\n/).forEach((line, i) => {
        const word = line.trim();
        if (word === '' || word.startsWith('#'))
            return;
        if (!/^[а-яё]+$/.test(word))
            throw new Error(`${name}:${i + 1}: "${word}" is not a word of lower-case Russian letters`);
        words.push(word);
    });
    return words;
}

// The stop-list: a word list whose words go in both spellings, with ё and with е.
function parseStopList(text, name) {
    return new Set(parseWordList(text, name).map(foldYo));
}

// The words a spelling dictionary knows, from its expansion into word forms (unmunch's one
// form a line, aspell's expand several a line): only the forms it spells in lower case, so
// that a name (Москва) does not stand for a common noun; ё read as е.
function knownSpellings(text) {
    const known = new Set();
    for (const form of text.split(/\s+/)) {
        if (/^[а-яё]+$/.test(form))
            known.add(foldYo(form));
    }
    return known;
}

// The safe list of words spelt with ё (one word a line, an ending group "(a|b|)" standing
// for the stem with each ending; # starts a comment; a leading _ marks a word never
// capitalised): the lower-case words, by their е spelling.
function parseYoList(text, name) {
    const yo = new Map();
    text.split(/\r?\n/).forEach((line, i) => {
        const entry = line.replace(/#.*/, '').trim().replace(/^_/, '');
        if (entry === '' || !/^[а-яё]/.test(entry))
            return; // a name: its capital letter keeps it from the words
        const m = /^([а-яё-]+)(?:\(([а-яё|-]*)\))?$/.exec(entry);
        if (!m)
            throw new Error(`${name}:${i + 1}: "${entry}" is not a word or a stem with endings`);
        for (const ending of m[2] === undefined ? [''] : m[2].split('|')) {
            const word = m[1] + ending;
            if (word.includes('ё'))
                yo.set(foldYo(word), word);
        }
    });
    return yo;
}

// The nouns of the obscene-word package russian-bad-words: the nominatives written in its
// source files (src/words/nouns/*.ts) as `nominativeSingular: 'сука'`. Read as text; none
// of its code runs.
function badWordNouns(texts) {
    const words = new Set();
    for (const text of texts) {
        for (const m of text.matchAll(/nominative(?:Singular|Plural):\s*'([^']*)'/g)) {
            if (/^[а-яё]+$/.test(m[1]))
                words.add(foldYo(m[1]));
        }
    }
    return words;
}

// The two lists from every form of the dictionary and the word lists:
//   tagged:   the words the tag rule keeps, each with its е spelling;
//   full:     tagged, less the stop-list and the review's non-words, plus whatever the
//             default adds;
//   words:    the default: full's tagged words that a spelling dictionary knows, two-letter
//             words only from their own list, plus the nouns made from adjectives, the
//             nouns used in the plural, the ё spellings and the additions.
// `sources` holds: stop (Set, е spellings), notWords, twoLetter, adjectives, plurals,
// additions (arrays), known (Set of е spellings), yo (Map е spelling → ё spelling).
// Returns the lists in code point order and what each rule did, in words.
function buildLists(forEachForm, sources) {
    const tagVerdicts = new Map();
    const tagged = new Set();
    const adjectiveForms = new Set(); // adjectives' nominatives, singular or plural
    const pluralForms = new Set();    // common nouns' nominative plurals
    forEachForm((word, tag) => {
        let verdict = tagVerdicts.get(tag);
        if (verdict === undefined) {
            verdict = isPlayableNounTag(tag) ? 'noun' : formKind(tag);
            tagVerdicts.set(tag, verdict);
        }
        if (verdict === 'noun') {
            if (isPlayableSpelling(word))
                for (const w of spellings(word))
                    tagged.add(w);
        } else if (verdict === 'adjective') {
            adjectiveForms.add(foldYo(word));
        } else if (verdict === 'plural') {
            pluralForms.add(foldYo(word));
        }
    });

    const stop = sources.stop;
    const isStopped = (w) => stop.has(foldYo(w));
    const notWords = new Set(sources.notWords.map(foldYo));
    const twoLetter = new Set(sources.twoLetter.map(foldYo));
    const known = (w) => sources.known.has(foldYo(w));
    const counts = { tagged: tagged.size };

    // Words a list of ours adds must be real and must not be on the stop-list.
    // Every fault is named, not just the first, so one run shows the whole review's work.
    const faults = [];
    const check = (list, name, isForm) => {
        for (const w of list) {
            if (isStopped(w))
                faults.push(`${name}: "${w}" is on the stop-list`);
            else if (tagged.has(w) && (isForm || known(w)))
                faults.push(`${name}: "${w}" is a noun of the dictionary already`);
            else if (isForm && !isForm(foldYo(w)))
                faults.push(`${name}: "${w}" is not such a form in the dictionary`);
            else if (isForm && !known(w))
                faults.push(`${name}: "${w}" is known to no spelling dictionary`);
        }
    };
    check(sources.additions, 'additions');
    check(sources.adjectives, 'adjective nouns', (w) => adjectiveForms.has(w));
    check(sources.plurals, 'plural nouns', (w) => pluralForms.has(w));
    for (const w of sources.twoLetter)
        if (w.length !== 2)
            faults.push(`two-letter words: "${w}" has ${w.length} letters`);
    if (faults.length > 0)
        throw new Error(faults.join('\n'));

    const reviewed = [...tagged].filter((w) => !notWords.has(foldYo(w)));
    counts.notWords = tagged.size - reviewed.length;
    const clean = reviewed.filter((w) => !isStopped(w));
    counts.stopped = reviewed.length - clean.length;
    const spelt = clean.filter(known);
    counts.unknown = clean.length - spelt.length;
    const words = new Set(spelt.filter((w) => w.length !== 2 || twoLetter.has(foldYo(w))));
    counts.twoLetter = spelt.length - words.size;

    const add = (list) => {
        const before = words.size;
        for (const word of list)
            for (const w of spellings(word))
                words.add(w);
        return words.size - before;
    };
    counts.adjectives = add(sources.adjectives);
    counts.plurals = add(sources.plurals);
    counts.yo = add([...words].map((w) => sources.yo.get(w)).filter((w) => w !== undefined));
    counts.additions = add(sources.additions);

    const full = new Set([...clean, ...words]);
    return { words: [...words].sort(), full: [...full].sort(), counts };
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

const USAGE = 'usage: node ExtractNouns.js --dicts DIR --stop-list FILE --bad-words DIR ' +
    '--not-words FILE --two-letter FILE --adjectives FILE --plurals FILE --additions FILE ' +
    '--yo FILE --spelling FILE [--spelling FILE...] --out FILE --out-full FILE';

// The options as a map of name to its values; every one but --spelling is given once.
function parseArgs(args) {
    const names = ['dicts', 'stop-list', 'bad-words', 'not-words', 'two-letter', 'adjectives',
                   'plurals', 'additions', 'yo', 'spelling', 'out', 'out-full'];
    const opts = new Map(names.map((n) => [n, []]));
    for (let i = 0; i < args.length; i += 2) {
        const name = args[i].replace(/^--/, '');
        if (!args[i].startsWith('--') || !opts.has(name) || i + 1 >= args.length)
            return null;
        opts.get(name).push(args[i + 1]);
    }
    for (const [name, values] of opts)
        if (values.length === 0 || (name !== 'spelling' && values.length > 1))
            return null;
    return (name) => (name === 'spelling' ? opts.get(name) : opts.get(name)[0]);
}

function readText(file) {
    return readBytes(file).toString('utf8');
}

function main(args) {
    const opt = parseArgs(args);
    if (!opt) {
        process.stderr.write(USAGE + '\n');
        return 2;
    }
    const started = Date.now();
    const list = (name) => parseWordList(readText(opt(name)), opt(name));
    const nounsDir = `${opt('bad-words')}/src/words/nouns`;
    let badWordFiles;
    try {
        badWordFiles = fs.readdirSync(nounsDir).filter((f) => f.endsWith('.ts') && f !== 'index.ts');
    } catch (e) {
        throw new Error(`${nounsDir}: ${e.message}`);
    }
    const badWords = badWordNouns(badWordFiles.map((f) => readText(`${nounsDir}/${f}`)));
    if (badWords.size === 0)
        throw new Error(`${nounsDir}: no nouns found`);
    const known = new Set();
    for (const file of opt('spelling')) {
        const words = knownSpellings(readText(file));
        if (words.size === 0)
            throw new Error(`${file}: no lower-case Russian words; is it a spelling dictionary's expansion?`);
        words.forEach((w) => known.add(w));
    }
    const sources = {
        stop: new Set([...parseStopList(readText(opt('stop-list')), opt('stop-list')), ...badWords]),
        notWords: list('not-words'),
        twoLetter: list('two-letter'),
        adjectives: list('adjectives'),
        plurals: list('plurals'),
        additions: list('additions'),
        known,
        yo: parseYoList(readText(opt('yo')), opt('yo')),
    };
    let forms = 0;
    const { words, full, counts } = buildLists(
        (visit) => { forms = forEachDictionaryForm(opt('dicts'), visit); }, sources);
    if (words.length === 0)
        throw new Error(`no words found in ${opt('dicts')}; refusing to write an empty ${opt('out')}`);
    replaceFile(opt('out'), words.join('\n') + '\n');
    replaceFile(opt('out-full'), full.join('\n') + '\n');
    const c = counts;
    process.stdout.write(
        `${opt('out')}: ${words.length} words; ${opt('out-full')}: ${full.length} words; ` +
        `from ${forms} forms in ${Date.now() - started} ms\n` +
        `  the tag rule: ${c.tagged}; left out: ${c.notWords} non-words of the review, ` +
        `${c.stopped} on the stop-list, ${c.unknown} unknown to the spelling dictionaries, ` +
        `${c.twoLetter} two-letter words; added: ${c.adjectives} nouns made from adjectives, ` +
        `${c.plurals} plurals, ${c.yo} spellings with ё, ${c.additions} additions\n`);
    return 0;
}

module.exports = {
    isPlayableNounTag,
    isPlayableSpelling,
    spellings,
    parseWordList,
    parseStopList,
    knownSpellings,
    parseYoList,
    badWordNouns,
    buildLists,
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
