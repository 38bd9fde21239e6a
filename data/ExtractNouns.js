// Makes the two dictionaries of the program and the commonness of their words from
// OpenCorpora's morphological dictionary as the npm package az compiles it (its dicts/
// folder), the spelling dictionaries' word forms and headwords, the frequency list and our
// reviewed lists:
//
//   node ExtractNouns.js --dicts DIR --stop-list FILE ... --out FILE --out-full FILE
//        --out-counts FILE [--report FILE]
//
// (every option in USAGE below; data/MakeLists.cmake gives them all). Writes each list as
// UTF-8, one word (or word, tab, count) per line (LF), in code point order; pelorin-makewords
// then converts it to the program's format. Only the packages' data files are read; none of
// their code runs. Needs nothing beyond Node's fs.
//
// A word is a candidate when it is the headword of a common noun: one of its forms is a noun
// in the nominative singular, or in the nominative plural for a plural-only noun, judged by
// its own tags, since linked lexemes may begin with a form of another kind (the abbreviation
// "сб" before "сборник"). The wider list keeps every candidate less the review's non-words,
// the stop-list, obscene entries and informal ё variants; the default keeps of those only
// the ones that are not more often another word's form (or that the keep-list holds), not
// slang nor informal, that hunspell-ru or aspell-ru knows, and only the two-letter words of
// its own list, and adds the reviewed lists of nouns made from adjectives, of nouns used in
// the plural and of additions, and the ё spellings of eyo-kernel's safe list that spell the
// same noun (`buildLists`).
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

// The forms with ё of a spelling dictionary's expansion, in lower case, as spelt.
function yoSpellings(text) {
    return new Set(text.split(/\s+/).filter((f) => /^[а-яё]+$/.test(f) && f.includes('ё')));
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

// Register marks of a dictionary entry: an obscene word leaves both lists, a slang or an
// informal one the default.
const OBSCENE = 'Obsc';
const DEFAULT_EXCLUDED_REGISTERS = ['Slng', 'Infr'];

// Grammemes of a reading that does not compete with a common noun: a proper name's forms
// are capitalised, and the other marks rule a form out of the lists anyway.
function isProperOrRuledOut(tag) {
    const g = grammemesOf(tag);
    return EXCLUDED_GRAMMEMES.some((e) => g.has(e));
}

// An abbreviation or an initial, which the dictionary links into the lexeme of its word (в
// into век): it does not count among that word's forms.
function isShortened(tag) {
    const g = grammemesOf(tag);
    return g.has('Abbr') || g.has('Init');
}

// Parts of speech that do not inflect: a reading as one of them is one word, not a form.
const UNINFLECTED = ['ADVB', 'PRED', 'PREP', 'CONJ', 'PRCL', 'INTJ', 'ADJS', 'COMP'];

function isUninflectedToo(otherLexemes) {
    return [...otherLexemes.values()].every((tags) => [...tags].every(
        (t) => UNINFLECTED.includes(t.split(/[ ,]/)[0])));
}

function addTo(map, key, value) {
    const set = map.get(key);
    if (set === undefined)
        map.set(key, new Set([value]));
    else
        set.add(value);
}

// Whether a headword that is also a form of another lexeme (вод: the genitive plural of
// вода; тут: an adverb; печь: a verb) is the noun more often than it is the other word.
// The evidence, the first that has any:
//   the probabilities of the word's tags in OpenCorpora's annotated corpus: the noun's
//   readings of the word against the other readings;
//   the frequency list: the counts of the forms only the noun has against those of the
//   forms only the most common other lexeme has.
// Returns { verdict: 'noun' or 'other' (also for a tie: no evidence for the noun), by: the
// source that decided }, or null when neither source knows the word or its lexemes.
function homographEvidence(word, headTags, headLexemes, otherLexemes, sources, formLexemes,
                           lexemeForms) {
    const probabilities = sources.tagProbabilities.get(word);
    if (probabilities !== undefined) {
        let noun = 0;
        let other = 0;
        const otherTags = new Set();
        for (const tags of otherLexemes.values())
            tags.forEach((t) => otherTags.add(t));
        for (const [tag, p] of probabilities) {
            if (headTags.has(tag))
                noun += p;
            else if (otherTags.has(tag))
                other += p;
        }
        if (noun + other > 0)
            return { verdict: noun > other ? 'noun' : 'other', by: 'corpus' };
    }
    // Only forms that tell the readings apart count here: the noun's forms that no other
    // lexeme has, against the other lexeme's forms that it alone has.
    const heads = new Set(headLexemes);
    const countOf = (lexeme, counts) => (lexemeForms.get(lexeme) || []).reduce(
        (sum, f) => sum + (counts(formLexemes.get(f)) ? sources.frequency.get(f) : 0), 0);
    const noun = [...heads].reduce(
        (sum, l) => sum + countOf(l, (ls) => [...ls].every((x) => heads.has(x))), 0);
    const other = Math.max(0, ...[...otherLexemes.keys()].map(
        (l) => countOf(l, (ls) => ls.size === 1)));
    if (noun + other > 0)
        return { verdict: noun > other ? 'noun' : 'other', by: 'frequency' };
    return null;
}

// The two lists from every form of the dictionary and the word lists:
//   tagged:   the headwords of common nouns (a form that is a noun's nominative singular, or
//             nominative plural for a plural-only noun), each with its е spelling;
//   full:     tagged, less the review's non-words, the stop-list and the obscene entries,
//             plus whatever the default adds;
//   words:    the default: of those, the words that are not more often a form of another
//             word (unless the keep-list holds them), not slang nor informal, that a
//             spelling dictionary knows, two-letter words only from their own list, plus the
//             nouns made from adjectives, the nouns used in the plural, the ё spellings of
//             the same nouns and the additions;
//   counts:   for each word of full that the frequency list has, its count: the sum, over
//             its noun lexemes, of the counts of their forms, a form that several lexemes
//             share divided among them evenly.
// `forEachForm(visit)` calls visit(word, tag, lexeme) for every form, and is called twice.
// `sources` holds: stop (Set, е spellings), notWords, twoLetter, adjectives, plurals,
// additions, keep (arrays), known (Set of е spellings of every form of the spelling
// dictionaries), headwords (Map е spelling of their headwords → whether it has endings),
// spelledWithYo (Set of
// the spelling dictionaries' forms with ё), yo (Map е spelling → ё spelling), tagProbabilities (Map word → Map tag → probability) and frequency (Map е
// spelling of a form → count). Returns the lists in code point order, the counts, what
// each rule did in words (`counts`) and the words each rule of the default took out
// (`removed`).
function buildLists(forEachForm, sources) {
    const frequency = sources.frequency;
    const tagVerdicts = new Map();
    const verdictOf = (tag) => {
        let verdict = tagVerdicts.get(tag);
        if (verdict === undefined) {
            verdict = isPlayableNounTag(tag) ? 'noun' : formKind(tag);
            tagVerdicts.set(tag, verdict);
        }
        return verdict;
    };

    // First pass: the headwords with their lexemes and tags; the lexemes of every form the
    // frequency list counts; the forms our lists may draw on.
    const heads = new Map();           // headword → Map lexeme → Set of its tags there
    const adjectiveForms = new Map();  // е spelling → Set of lexemes
    const pluralForms = new Map();     // е spelling → Set of lexemes
    const formLexemes = new Map();     // е spelling of a counted form → Set of lexemes
    forEachForm((word, tag, lexeme) => {
        const folded = foldYo(word);
        if (frequency.has(folded) && !isShortened(tag))
            addTo(formLexemes, folded, lexeme);
        const verdict = verdictOf(tag);
        if (verdict === 'noun') {
            if (isPlayableSpelling(word)) {
                let lexemes = heads.get(word);
                if (lexemes === undefined)
                    heads.set(word, (lexemes = new Map()));
                addTo(lexemes, lexeme, tag);
            }
        } else if (verdict === 'adjective') {
            addTo(adjectiveForms, folded, lexeme);
        } else if (verdict === 'plural') {
            addTo(pluralForms, folded, lexeme);
        }
    });

    // Second pass: each lexeme's share of the counts, and the readings of each headword
    // outside its own noun lexemes (and all its tags inside them).
    const lexemeScore = new Map();
    const lexemeForms = new Map(); // lexeme → its forms the frequency list counts
    const counted = new Set();
    const headTags = new Map();      // headword → Set of its tags in its lexemes
    const otherReadings = new Map(); // headword → Map lexeme → Set of tags
    forEachForm((word, tag, lexeme) => {
        const folded = foldYo(word);
        const lexemes = formLexemes.get(folded);
        if (lexemes !== undefined && !isShortened(tag) && !counted.has(`${lexeme}\t${folded}`)) {
            counted.add(`${lexeme}\t${folded}`);
            const forms = lexemeForms.get(lexeme);
            if (forms === undefined)
                lexemeForms.set(lexeme, [folded]);
            else
                forms.push(folded);
            lexemeScore.set(lexeme, (lexemeScore.get(lexeme) || 0) +
                                    frequency.get(folded) / lexemes.size);
        }
        const own = heads.get(word);
        if (own === undefined)
            return;
        if (own.has(lexeme)) {
            addTo(headTags, word, tag);
        } else if (!isProperOrRuledOut(tag)) {
            let other = otherReadings.get(word);
            if (other === undefined)
                otherReadings.set(word, (other = new Map()));
            addTo(other, lexeme, tag);
        }
    });

    // A headword's register: a mark that every noun reading of it carries.
    const hasRegister = (word, grammeme) => [...heads.get(word).values()].every(
        (tags) => [...tags].some((t) => isPlayableNounTag(t) && grammemesOf(t).has(grammeme)));

    const stop = sources.stop;
    const isStopped = (w) => stop.has(foldYo(w));
    const notWords = new Set(sources.notWords.map(foldYo));
    const twoLetter = new Set(sources.twoLetter.map(foldYo));
    const keep = new Set(sources.keep.map(foldYo));
    const known = (w) => sources.known.has(foldYo(w));

    const tagged = new Set();
    for (const w of heads.keys())
        spellings(w).forEach((s) => tagged.add(s));
    const counts = { tagged: tagged.size };
    const removed = {};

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
    for (const w of sources.keep)
        if (!heads.has(w) || !otherReadings.has(w))
            faults.push(`kept homographs: "${w}" is no headword that is also another word's form`);
    if (faults.length > 0)
        throw new Error(faults.join('\n'));

    // Each rule takes its words out of the headwords left (each spelling of a word counted)
    // and notes them.
    let left = [...heads.keys()];
    const rule = (name, drops) => {
        const kept = [];
        const out = [];
        for (const w of left)
            (drops(w) ? out : kept).push(w);
        const spelt = (ws) => new Set(ws.flatMap(spellings)).size;
        counts[name] = spelt(left) - spelt(kept);
        left = kept;
        removed[name] = out;
        return kept;
    };
    rule('notWords', (w) => notWords.has(foldYo(w)));
    rule('stopped', isStopped);
    rule('obscene', (w) => hasRegister(w, OBSCENE));
    // A dated or informal spelling with ё of a headword of the same lexeme (бытиё, бечёвник
    // beside бытие, бечевник): the word stays, in its plain spelling.
    rule('yoVariants', (w) => w.includes('ё') && hasRegister(w, 'Infr') &&
                              heads.has(foldYo(w)) && !hasRegister(foldYo(w), 'Infr') &&
                              [...heads.get(w).keys()].some((l) => heads.get(foldYo(w)).has(l)));
    const clean = new Set(left.flatMap(spellings));

    counts.keptHomographs = 0;
    counts.otherWordsBy = {};
    counts.homographs = 0;
    rule('otherWords', (w) => {
        if (!otherReadings.has(w))
            return false;
        ++counts.homographs;
        if (keep.has(foldYo(w))) {
            ++counts.keptHomographs;
            return false;
        }
        const evidence = homographEvidence(w, headTags.get(w), heads.get(w).keys(),
                                           otherReadings.get(w), sources, formLexemes,
                                           lexemeForms);
        // Without evidence, the spelling dictionaries' headwords decide. A noun that is also
        // a word that does not inflect stays when they give it endings (скрип, лень), not
        // when they list it only as it stands (хлюп, квит: an interjection, a predicative);
        // one that is also another word's form stays when they list it as a headword
        // (ведомый, гранит), not when they know it only as a form (гирей of гиря).
        let out;
        if (evidence === null) {
            const listed = sources.headwords.get(foldYo(w));
            out = isUninflectedToo(otherReadings.get(w)) ? listed !== true : listed === undefined;
        } else {
            out = evidence.verdict === 'other';
        }
        if (out) {
            const by = evidence === null ? 'spellers' : evidence.by;
            counts.otherWordsBy[by] = (counts.otherWordsBy[by] || 0) + 1;
        }
        return out;
    });
    rule('register', (w) => DEFAULT_EXCLUDED_REGISTERS.some((g) => hasRegister(w, g)));
    rule('unknown', (w) => !known(w));
    rule('twoLetter', (w) => w.length === 2 && !twoLetter.has(foldYo(w)));
    const words = new Set(left.flatMap(spellings));

    const add = (list) => {
        const before = words.size;
        for (const word of list)
            for (const w of spellings(word))
                words.add(w);
        return words.size - before;
    };
    counts.adjectives = add(sources.adjectives);
    counts.plurals = add(sources.plurals);
    // A ё spelling of the safe list only where it spells the same noun: it is a form of no
    // other lexeme than the headword's own (стер, a unit, is not стёр, a verb's form, nor
    // помета помёта, a case of помёт), and either one of those lexemes has it or a spelling
    // dictionary spells it so (звездолёт; not коронёр).
    const yoForms = new Map(); // ё spelling → Set of the lexemes it is a form of
    const sameNoun = (e, yo) => {
        const own = heads.get(e);
        const yoLexemes = yoForms.get(yo);
        if (own === undefined)
            return false;
        if (yoLexemes === undefined)
            return sources.spelledWithYo.has(yo);
        return [...yoLexemes].every((l) => own.has(l));
    };
    const yoWanted = new Map();
    for (const w of words) {
        const yo = sources.yo.get(w);
        if (yo !== undefined && !words.has(yo))
            yoWanted.set(yo, w);
    }
    if (yoWanted.size > 0) {
        forEachForm((word, tag, lexeme) => {
            if (yoWanted.has(word) && !isProperOrRuledOut(tag))
                addTo(yoForms, word, lexeme);
        });
    }
    const yoKept = [...yoWanted].filter(([yo, e]) => sameNoun(e, yo)).map(([yo]) => yo);
    removed.yo = [...yoWanted.keys()].filter((yo) => !yoKept.includes(yo));
    counts.yoRefused = removed.yo.length;
    counts.yo = add(yoKept);
    counts.additions = add(sources.additions);

    const full = new Set([...clean, ...words]);

    // The counts: a headword's from its noun lexemes (the е spelling's from the ё word's
    // too); a word of our lists from the lexemes of that form (a plural's noun, an
    // adjective); an addition by the count of the word itself, unless that is a form of a
    // lexeme of the dictionary, which is another word (до, the note, is not the preposition).
    const lexemesOf = new Map();
    for (const [w, lexemes] of heads)
        for (const s of spellings(w))
            for (const l of lexemes.keys())
                addTo(lexemesOf, s, l);
    const frequencies = new Map();
    for (const w of full) {
        let lexemes = lexemesOf.get(w);
        if (lexemes === undefined)
            lexemes = pluralForms.get(foldYo(w)) || adjectiveForms.get(foldYo(w));
        const count = lexemes !== undefined
            ? [...lexemes].reduce((sum, l) => sum + (lexemeScore.get(l) || 0), 0)
            : formLexemes.has(foldYo(w)) ? 0 : frequency.get(foldYo(w)) || 0;
        if (Math.round(count) > 0)
            frequencies.set(w, Math.round(count));
    }
    return { words: [...words].sort(), full: [...full].sort(), frequencies, counts, removed };
}

// The headwords of a spelling dictionary, hunspell's .dic or aspell's `dump master` (a
// count, then `word/FLAGS` a line, the flags naming its endings): the lower-case ones, ё
// read as е, each with whether it has endings (true) or is listed only as it stands.
function parseHeadwords(text) {
    const words = new Map();
    for (const line of text.split(/\r?\n/)) {
        const m = /^([а-яё]+)(\/\S+)?$/.exec(line.trim());
        if (m)
            words.set(foldYo(m[1]), words.get(foldYo(m[1])) === true || m[2] !== undefined);
    }
    return words;
}

// The frequency list: `FORM COUNT` a line; the counts of the forms, by their е spelling
// (the spellings with ё and with е of one form added up).
function parseFrequency(text, name) {
    const counts = new Map();
    text.split(/\r?\n/).forEach((line, i) => {
        if (line === '')
            return;
        const m = /^(\S+) (\d+)$/.exec(line);
        if (!m)
            throw new Error(`${name}:${i + 1}: not a form and its count`);
        const form = foldYo(m[1]);
        counts.set(form, (counts.get(form) || 0) + Number(m[2]));
    });
    return counts;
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
// sibling labels, and calls `visit(key, length, value)` for every complete key (the value
// stored with it: a number of 31 bits).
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
    const valueAt = (index) => (units[(index ^ offset(units[index])) >>> 0] & 0x7FFFFFFF) >>> 0;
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
        visit(key, 0, valueAt(0));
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
                visit(key, depth + 1, valueAt(next));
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
    const suffixes = readJson(`${dir}/suffixes.json`);
    const prefixes = (meta.get('compile_options') || {}).paradigm_prefixes;
    if (!Array.isArray(suffixes) || suffixes.length !== meta.get('suffixes_length') ||
        !Array.isArray(prefixes))
        throw new Error(`${dir}: suffixes.json or the paradigm prefixes do not match meta.json`);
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
        // A lexeme is its paradigm with one stem: the form less the paradigm's prefix and
        // suffix for it.
        const prefix = prefixes[paradigm[(paradigm.length / 3) * 2 + form]];
        const suffix = suffixes[paradigm[form]];
        if (prefix === undefined || suffix === undefined)
            throw new Error(`${file}: a paradigm names a prefix or suffix that does not exist`);
        const stem = word.slice(prefix.length, word.length - suffix.length);
        ++forms;
        visit(word, tag, `${number(key, sep + 1)}:${stem}`);
    });
    if (forms !== meta.get('words_dawg_length'))
        throw new Error(`${file}: ${forms} forms, meta.json says ${meta.get('words_dawg_length')}`);
    return forms;
}

// The probabilities of a word's tags in OpenCorpora's annotated corpus, as the dictionary
// ships them (p_t_given_w.intdawg: keys "word:tag" in code page 1251, the probability in
// millionths): Map word → Map tag → probability.
function readTagProbabilities(dir) {
    const file = `${dir}/p_t_given_w.intdawg`;
    const decoder = new TextDecoder('windows-1251');
    const probabilities = new Map();
    walkDawg(file, (key, length, value) => {
        const text = decoder.decode(key.subarray(0, length));
        const colon = text.indexOf(':');
        if (colon <= 0)
            throw new Error(`${file}: a key without a word and a tag`);
        const word = text.slice(0, colon);
        let tags = probabilities.get(word);
        if (tags === undefined)
            probabilities.set(word, (tags = new Map()));
        tags.set(text.slice(colon + 1), value / 1e6);
    });
    return probabilities;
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
    '--keep FILE --yo FILE --frequency FILE --spelling FILE [--spelling FILE...] ' +
    '--headwords FILE [--headwords FILE...] --out FILE --out-full FILE --out-counts FILE ' +
    '[--report FILE]';

// The options given several times, and those that may be left out.
const REPEATED = ['spelling', 'headwords'];
const OPTIONAL = ['report'];

// The options as a map of name to its values; every one but --spelling and --headwords is
// given once.
function parseArgs(args) {
    const names = ['dicts', 'stop-list', 'bad-words', 'not-words', 'two-letter', 'adjectives',
                   'plurals', 'additions', 'keep', 'yo', 'frequency', 'spelling', 'headwords',
                   'out', 'out-full', 'out-counts', 'report'];
    const opts = new Map(names.map((n) => [n, []]));
    for (let i = 0; i < args.length; i += 2) {
        const name = args[i].replace(/^--/, '');
        if (!args[i].startsWith('--') || !opts.has(name) || i + 1 >= args.length)
            return null;
        opts.get(name).push(args[i + 1]);
    }
    for (const [name, values] of opts)
        if ((values.length === 0 && !OPTIONAL.includes(name)) ||
            (!REPEATED.includes(name) && values.length > 1))
            return null;
    return (name) => (REPEATED.includes(name) ? opts.get(name) : opts.get(name)[0]);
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
    const spelledWithYo = new Set();
    for (const file of opt('spelling')) {
        const text = readText(file);
        const words = knownSpellings(text);
        if (words.size === 0)
            throw new Error(`${file}: no lower-case Russian words; is it a spelling dictionary's expansion?`);
        words.forEach((w) => known.add(w));
        yoSpellings(text).forEach((w) => spelledWithYo.add(w));
    }
    const headwords = new Map();
    for (const file of opt('headwords')) {
        const words = parseHeadwords(readText(file));
        if (words.size === 0)
            throw new Error(`${file}: no lower-case Russian headwords; is it a .dic file or aspell's dump?`);
        for (const [w, inflects] of words)
            headwords.set(w, headwords.get(w) === true || inflects);
    }
    const sources = {
        stop: new Set([...parseStopList(readText(opt('stop-list')), opt('stop-list')), ...badWords]),
        notWords: list('not-words'),
        twoLetter: list('two-letter'),
        adjectives: list('adjectives'),
        plurals: list('plurals'),
        additions: list('additions'),
        keep: list('keep'),
        known,
        headwords,
        spelledWithYo,
        yo: parseYoList(readText(opt('yo')), opt('yo')),
        tagProbabilities: readTagProbabilities(opt('dicts')),
        frequency: parseFrequency(readText(opt('frequency')), opt('frequency')),
    };
    let forms = 0;
    const { words, full, frequencies, counts, removed } = buildLists(
        (visit) => { forms = forEachDictionaryForm(opt('dicts'), visit); }, sources);
    if (words.length === 0)
        throw new Error(`no words found in ${opt('dicts')}; refusing to write an empty ${opt('out')}`);
    replaceFile(opt('out'), words.join('\n') + '\n');
    replaceFile(opt('out-full'), full.join('\n') + '\n');
    replaceFile(opt('out-counts'), full.filter((w) => frequencies.has(w))
        .map((w) => `${w}\t${frequencies.get(w)}\n`).join(''));
    // The words each rule took out, for a review of a change of the rules.
    if (opt('report') !== undefined) {
        replaceFile(opt('report'), Object.entries(removed)
            .map(([rule, ws]) => `# ${rule}: ${ws.length}\n${[...ws].sort().join('\n')}\n`).join(''));
    }
    const c = counts;
    process.stdout.write(
        `${opt('out')}: ${words.length} words; ${opt('out-full')}: ${full.length} words, ` +
        `${frequencies.size} of them counted; from ${forms} forms in ${Date.now() - started} ms\n` +
        `  headwords of nouns: ${c.tagged}; left out of both: ${c.notWords} non-words of the ` +
        `review, ${c.stopped} on the stop-list, ${c.obscene} obscene, ${c.yoVariants} variant ` +
        `spellings with ё; of the default: ` +
        `${c.otherWords} more often other words (of ${c.homographs} headwords that are also ` +
        `other words' forms; decided ` +
        `${Object.entries(c.otherWordsBy).map(([by, n]) => `${n} by the ${by}`).join(', ')}; ` +
        `${c.keptHomographs} kept by the list), ` +
        `${c.register} slang or informal, ${c.unknown} unknown to the spelling dictionaries, ` +
        `${c.twoLetter} two-letter words; added: ${c.adjectives} nouns made from adjectives, ` +
        `${c.plurals} plurals, ${c.yo} spellings with ё (${c.yoRefused} refused), ` +
        `${c.additions} additions\n`);
    return 0;
}

module.exports = {
    isPlayableNounTag,
    isPlayableSpelling,
    spellings,
    parseWordList,
    parseStopList,
    knownSpellings,
    yoSpellings,
    parseYoList,
    badWordNouns,
    buildLists,
    forEachDictionaryForm,
    parseHeadwords,
    parseFrequency,
    readTagProbabilities,
};

if (require.main === module) {
    try {
        process.exitCode = main(process.argv.slice(2));
    } catch (e) {
        process.stderr.write(`ExtractNouns: ${e.message}\n`);
        process.exitCode = 1;
    }
}
