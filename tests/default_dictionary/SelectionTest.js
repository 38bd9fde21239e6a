// The selection rule of data/ExtractNouns.js on forms given by hand: which forms make a
// word, the е spellings, the readers of the word lists it draws on, which words each of the
// two dictionaries keeps and adds, the faults of our own lists it refuses, and the refusal
// of a dictionary in a format the reader does not know.
'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const x = require(path.join(__dirname, '..', '..', 'data', 'ExtractNouns.js'));

const tests = [];
const test = (name, fn) => tests.push([name, fn]);

test('a form counts when it is a common noun in the nominative singular or plural-only', () => {
    const cases = [
        ['NOUN,anim,masc sing,nomn', true],                  // ёж
        ['NOUN,inan,neut,Fixd sing,nomn', true],             // кофе, метро
        ['NOUN,inan,GNdr,Pltm plur,nomn', true],             // ножницы, сани
        ['NOUN,inan,masc,Sgtm,Infr sing,nomn', true],        // other marks do not matter
        ['NOUN,anim,masc plur,nomn', false],                 // ежи
        ['NOUN,inan,masc sing,gent', false],
        ['NOUN,inan,GNdr,Pltm plur,gent', false],
        ['ADJF,Qual masc,sing,nomn', false],                 // красивый
        ['INFN,impf,intr', false],                           // бегать
        ['NPRO,masc,1per sing,nomn', false],
    ];
    for (const g of ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Init', 'Erro',
                     'Dist', 'V-be'])
        cases.push([`NOUN,inan,masc,${g} sing,nomn`, false]);
    for (const [tag, kept] of cases)
        assert.strictEqual(x.isPlayableNounTag(tag), kept, tag);
});

test('a word needs two Russian letters, a vowel among them, and nothing else', () => {
    const cases = [
        ['ёж', true], ['кофе', true], ['электростанция', true],
        ['я', false], ['мгм', false], ['кофе-брейк', false], ['Москва', false],
        ['tv', false], ['ёж2', false], ['', false], ['ёж\uFFFD', false],
    ];
    for (const [word, kept] of cases)
        assert.strictEqual(x.isPlayableSpelling(word), kept, word);
});

test('a word with ё also comes with е', () => {
    assert.deepStrictEqual(x.spellings('дом'), ['дом']);
    assert.deepStrictEqual(x.spellings('лёд'), ['лёд', 'лед']);
    assert.deepStrictEqual(x.spellings('ёлочка-ёё'), ['ёлочка-ёё', 'елочка-ее']);
});

test('our word lists skip comments and blank lines; the stop-list folds ё; a non-word fails', () => {
    assert.deepStrictEqual(x.parseWordList('# comment\r\n\r\n  ёлка \nдом\n', 'list'), ['ёлка', 'дом']);
    assert.deepStrictEqual([...x.parseStopList('ёлка\nдом\n', 'stop')].sort(), ['дом', 'елка']);
    assert.throws(() => x.parseWordList('дом\nДом\n', 'stop'), /stop:2: "Дом"/);
});

test('a spelling dictionary knows only its lower-case forms, ё read as е', () => {
    const known = x.knownSpellings('ёж ежа Москва\nКРЕМЛЬ\nкофе-брейк\nдом\n');
    assert.deepStrictEqual([...known].sort(), ['дом', 'еж', 'ежа']);
});

test('the ё list: endings expand, names and words without ё stay out, a bad line fails', () => {
    const yo = x.parseYoList('# c\nзвездолёт(|а|ы)\n_берёзник(и)\nАлёна\nвсё\nёлочка # tree\nзвезд(а)\n', 'safe');
    assert.deepStrictEqual([...yo].sort(), [
        ['березники', 'берёзники'], ['все', 'всё'], ['елочка', 'ёлочка'], ['звездолет', 'звездолёт'],
        ['звездолета', 'звездолёта'], ['звездолеты', 'звездолёты']]);
    assert.throws(() => x.parseYoList('ёж(а\n', 'safe'), /safe:1: "ёж\(а"/);
});

test('the obscene package gives its nouns\' nominatives, not their other forms', () => {
    const nouns = x.badWordNouns(["nominativeSingular: 'сука',\n  genitivePlural: 'сук',\n" +
                                  "  nominativePlural: 'суки',\n", "nominativeSingular: 'долбоёб'"]);
    assert.deepStrictEqual([...nouns].sort(), ['долбоеб', 'сука', 'суки']);
});

// A dictionary of a few forms (each with its lexeme) and the lists of ours, for buildLists.
const NOUN = 'NOUN,inan,masc sing,nomn';
const FORMS = [
    ['сб', 'NOUN,inan,masc,Abbr,Fixd sing,nomn', 1],     // a linked lexeme's first form
    ['сборник', NOUN, 1],
    ['сборника', 'NOUN,inan,masc sing,gent', 1],
    ['роза', 'NOUN,anim,femn,Name sing,nomn', 2],        // a name and a flower
    ['роза', 'NOUN,inan,femn sing,nomn', 3],
    ['ёж', 'NOUN,anim,masc sing,nomn', 4],
    ['ежи', 'NOUN,anim,masc plur,nomn', 4],
    ['ножницы', 'NOUN,inan,GNdr,Pltm plur,nomn', 5],
    ['москва', 'NOUN,inan,femn,Sgtm,Geox sing,nomn', 6],
    ['ёлка', 'NOUN,inan,femn sing,nomn', 7],             // on the stop-list as "елка"
    ['аи', 'NOUN,anim,masc sing,nomn', 8],               // known, but two letters
    ['ум', NOUN, 9],
    ['амфитрион', 'NOUN,anim,masc sing,nomn', 10],       // unknown to the spellers
    ['марс', NOUN, 11],                                  // a name the review caught
    ['звездолет', NOUN, 12],                             // usually spelt with ё
    ['больной', 'ADJF,Subx,Qual masc,sing,nomn', 13],
    ['красивый', 'ADJF,Qual masc,sing,nomn', 14],
    ['деньга', 'NOUN,inan,femn sing,nomn', 15],
    ['деньги', 'NOUN,inan,femn plur,nomn', 15],
    ['бегать', 'INFN,impf,intr', 16],
    // headwords that are also forms of other words, and the evidence on them
    ['вод', NOUN, 20], ['вод', 'NOUN,inan,femn plur,gent', 21],          // the corpus: вода
    ['стекло', 'NOUN,inan,neut sing,nomn', 22],
    ['стекло', 'VERB,perf,intr neut,sing,past,indc', 23],                // the corpus: the noun
    ['знать', 'NOUN,inan,femn sing,nomn', 24], ['знать', 'INFN,impf,tran', 25], // kept
    ['полом', NOUN, 26], ['полома', 'NOUN,inan,masc sing,gent', 26],
    ['полом', 'NOUN,inan,masc sing,ablt', 27], ['полу', 'NOUN,inan,masc sing,datv', 27],
    ['пара', 'NOUN,inan,femn sing,nomn', 28], ['парой', 'NOUN,inan,femn sing,ablt', 28],
    ['пара', 'NOUN,inan,masc sing,gent', 29], ['пару', 'NOUN,inan,masc sing,datv', 29],
    ['хлюп', NOUN, 30], ['хлюп', 'INTJ', 31],                             // no evidence
    ['скрип', NOUN, 32], ['скрип', 'INTJ', 33],
    ['гирей', NOUN, 34], ['гирей', 'NOUN,inan,femn sing,ablt', 35],
    ['гранит', NOUN, 36], ['гранит', 'VERB,impf,tran sing,3per,pres,indc', 37],
    // register marks
    ['фигня', 'NOUN,inan,femn,Infr sing,nomn', 38],
    ['юзер', 'NOUN,anim,masc,Slng sing,nomn', 39],
    ['хрень', 'NOUN,inan,femn,Obsc sing,nomn', 40],
    ['тыща', 'NOUN,inan,femn,Infr sing,nomn', 41], ['тыща', 'NOUN,inan,femn sing,nomn', 42],
    ['бытие', 'NOUN,inan,neut sing,nomn', 43], ['бытиё', 'NOUN,inan,neut sing,nomn,Infr', 43],
    // the ё spellings of the safe list
    ['стер', NOUN, 44], ['стёр', 'VERB,perf,tran masc,sing,past,indc', 45],
    ['коронер', 'NOUN,anim,masc sing,nomn', 46],
];
const sources = (over = {}) => Object.assign({
    stop: x.parseStopList('елка\n', 'stop'),
    notWords: ['марс'],
    twoLetter: ['ум', 'ёж'],
    adjectives: ['больной'],
    plurals: ['деньги'],
    additions: ['селфи', 'амфитрион'],
    keep: ['знать'],
    known: x.knownSpellings('еж сборник роза ножницы ёлка аи ум марс звездолет больной деньга ' +
                            'деньги москва вод стекло знать полом пара хлюп скрип гирей гранит ' +
                            'фигня юзер хрень тыща бытие стер коронер'),
    headwords: new Map([['хлюп', false], ['скрип', true], ['гранит', true]]),
    spelledWithYo: new Set(['звездолёт']),
    yo: x.parseYoList('звездолёт\nстёр\nкоронёр\n', 'yo'),
    tagProbabilities: new Map([
        ['вод', new Map([[NOUN, 0.1], ['NOUN,inan,femn plur,gent', 0.9]])],
        ['стекло', new Map([['NOUN,inan,neut sing,nomn', 0.9],
                            ['VERB,perf,intr neut,sing,past,indc', 0.1]])],
        ['знать', new Map([['NOUN,inan,femn sing,nomn', 0.3], ['INFN,impf,tran', 0.7]])],
    ]),
    frequency: x.parseFrequency('сб 1000\nсборник 30\nсборника 10\nроза 20\nёж 4\nеж 2\n' +
                                'ежи 4\nполу 100\nпарой 50\nпару 10\nселфи 7\nденьги 9\n', 'freq'),
}, over);
const build = (over) => x.buildLists(
    (visit) => FORMS.forEach(([w, t, l]) => visit(w, t, String(l))), sources(over));

test('the default keeps the known nouns and adds the lists; the full list adds the rare', () => {
    const { words, full, counts } = build();
    assert.deepStrictEqual(words, [
        'амфитрион', 'больной', 'бытие', 'гранит', 'деньга', 'деньги', 'еж', 'звездолет',
        'звездолёт', 'знать', 'коронер', 'ножницы', 'пара', 'роза', 'сборник', 'селфи', 'скрип',
        'стекло', 'стер', 'тыща', 'ум', 'ёж']);
    assert.deepStrictEqual(full, [...words, 'аи', 'вод', 'гирей', 'полом', 'фигня', 'хлюп',
                                  'юзер'].sort());
    assert.deepStrictEqual(counts, {
        tagged: 30, notWords: 1, stopped: 2, obscene: 1, yoVariants: 1, otherWords: 4,
        homographs: 9, otherWordsBy: { corpus: 1, frequency: 1, spellers: 2 }, keptHomographs: 1, register: 2, unknown: 1, twoLetter: 1, adjectives: 1, plurals: 1,
        yoRefused: 2, yo: 1, additions: 2,
    });
});

test('a headword that is more often another word\'s form leaves the default, by the evidence', () => {
    // Word, why: the corpus's tags; the forms only each lexeme has; without evidence, what
    // the spelling dictionaries list; the reviewed keep-list.
    const cases = [
        ['вод', false],    // the corpus: mostly the genitive of вода
        ['стекло', true],  // the corpus: mostly the noun
        ['знать', true],   // the corpus: mostly the verb, but kept by the list
        ['полом', false],  // no form of its own counted, the other lexeme's полу is
        ['пара', true],    // парой (50) against пару (10)
        ['хлюп', false],   // also an interjection, listed without endings
        ['скрип', true],   // also an interjection, but listed with endings
        ['гирей', false],  // also a form of гиря, and no speller's headword
        ['гранит', true],  // also a verb's form, but a speller's headword
    ];
    const { words, full, removed } = build();
    for (const [word, kept] of cases) {
        assert.strictEqual(words.includes(word), kept, word);
        assert.ok(full.includes(word), word);
    }
    assert.deepStrictEqual(removed.otherWords.sort(), ['вод', 'гирей', 'полом', 'хлюп']);
});

test('obscene entries leave both lists, slang and informal ones the default, ё variants both', () => {
    const { words, full } = build();
    for (const [word, inDefault, inFull] of [
        ['хрень', false, false], ['фигня', false, true], ['юзер', false, true],
        ['тыща', true, true],      // also a plain entry
        ['бытиё', false, false], ['бытие', true, true]]) {
        assert.strictEqual(words.includes(word), inDefault, word);
        assert.strictEqual(full.includes(word), inFull, word);
    }
});

test('a ё spelling of the safe list joins only where it spells the same noun', () => {
    const { words, removed } = build();
    assert.ok(words.includes('звездолёт'));     // spelt so by a spelling dictionary
    assert.ok(!words.includes('стёр'));         // a verb's form
    assert.ok(!words.includes('коронёр'));      // no lexeme nor speller has it
    assert.deepStrictEqual(removed.yo.sort(), ['коронёр', 'стёр']);
});

test('a word\'s count sums its lexemes\' forms, shared forms divided, abbreviations not', () => {
    const { frequencies } = build();
    assert.deepStrictEqual(Object.fromEntries(frequencies), {
        сборник: 40,       // 30 + 10; сб is an abbreviation linked into the lexeme
        роза: 10,          // shared with the name Роза
        ёж: 10, еж: 10,    // ёж and еж of the list added up, with ежи; both spellings
        пара: 50,
        деньга: 9, деньги: 9,
        селфи: 7,          // an addition: its own count
    });
});

test('a word of our lists that is stopped, already there or not such a form fails', () => {
    const cases = [
        [{ additions: ['ёлка'] }, /additions: "ёлка" is on the stop-list/],
        [{ additions: ['роза'] }, /additions: "роза" is a noun of the dictionary already/],
        [{ adjectives: ['красивый', 'сборник'] },
         /"красивый" is known to no spelling dictionary\n.*"сборник" is a noun of the dictionary/],
        [{ plurals: ['сборника'] }, /plural nouns: "сборника" is not such a form/],
        [{ twoLetter: ['ёжик'] }, /"ёжик" has 4 letters/],
        [{ keep: ['сборник'] }, /kept homographs: "сборник" is no headword that is also/],
    ];
    for (const [over, fault] of cases)
        assert.throws(() => build(over), fault);
});

test('the readers of the spelling dictionaries\' headwords and of the frequency list', () => {
    assert.deepStrictEqual([...x.parseHeadwords('3\nёж/K\nхлюп\nМосква/H\nхлюп/J\nах\n')],
                           [['еж', true], ['хлюп', true], ['ах', false]]);
    assert.deepStrictEqual([...x.parseFrequency('ёж 3\nеж 2\nдом 7\n', 'f')], [['еж', 5], ['дом', 7]]);
    assert.throws(() => x.parseFrequency('дом\n', 'f'), /f:1: not a form and its count/);
});

test('a dictionary of another format or language is refused', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelorin-dicts-'));
    try {
        for (const meta of [[['format_version', '2.3'], ['language_code', 'ru']],
                            [['format_version', '2.4'], ['language_code', 'uk']]]) {
            fs.writeFileSync(path.join(dir, 'meta.json'), JSON.stringify(meta));
            assert.throws(() => x.forEachDictionaryForm(dir, () => {}),
                          /this reader knows format 2\.4 for ru/);
        }
        fs.writeFileSync(path.join(dir, 'meta.json'), '{');
        assert.throws(() => x.forEachDictionaryForm(dir, () => {}), /meta\.json/);
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
});

let failed = 0;
for (const [name, fn] of tests) {
    try {
        fn();
        console.log(`ok: ${name}`);
    } catch (e) {
        ++failed;
        console.log(`FAILED: ${name}\n${e.stack}`);
    }
}
console.log(`${tests.length - failed} passed, ${failed} failed`);
process.exitCode = failed ? 1 : 0;
