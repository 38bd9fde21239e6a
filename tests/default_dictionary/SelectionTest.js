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

// A dictionary of a few forms and the lists of ours, for buildLists.
const FORMS = [
    ['сб', 'NOUN,inan,masc,Abbr,Fixd sing,nomn'],        // a linked lexeme's first form
    ['сборник', 'NOUN,inan,masc sing,nomn'],
    ['сборника', 'NOUN,inan,masc sing,gent'],
    ['роза', 'NOUN,anim,femn,Name sing,nomn'],           // a name and a flower
    ['роза', 'NOUN,inan,femn sing,nomn'],
    ['ёж', 'NOUN,anim,masc sing,nomn'],
    ['ежи', 'NOUN,anim,masc plur,nomn'],
    ['ножницы', 'NOUN,inan,GNdr,Pltm plur,nomn'],
    ['москва', 'NOUN,inan,femn,Sgtm,Geox sing,nomn'],
    ['ёлка', 'NOUN,inan,femn sing,nomn'],                // on the stop-list as "елка"
    ['аи', 'NOUN,anim,masc sing,nomn'],                  // known, but two letters
    ['ум', 'NOUN,inan,masc sing,nomn'],
    ['амфитрион', 'NOUN,anim,masc sing,nomn'],           // unknown to the spellers
    ['марс', 'NOUN,inan,masc sing,nomn'],                // a name the review caught
    ['звездолет', 'NOUN,inan,masc sing,nomn'],           // usually spelt with ё
    ['больной', 'ADJF,Subx,Qual masc,sing,nomn'],
    ['красивый', 'ADJF,Qual masc,sing,nomn'],
    ['деньга', 'NOUN,inan,femn sing,nomn'],
    ['деньги', 'NOUN,inan,femn plur,nomn'],
    ['бегать', 'INFN,impf,intr'],
];
const sources = (over = {}) => Object.assign({
    stop: x.parseStopList('елка\n', 'stop'),
    notWords: ['марс'],
    twoLetter: ['ум', 'ёж'],
    adjectives: ['больной'],
    plurals: ['деньги'],
    additions: ['селфи', 'амфитрион'],
    known: x.knownSpellings('еж сборник роза ножницы ёлка аи ум марс звездолет больной деньга ' +
                            'деньги москва'),
    yo: x.parseYoList('звездолёт\n', 'yo'),
}, over);
const build = (over) => x.buildLists((visit) => FORMS.forEach(([w, t]) => visit(w, t)), sources(over));

test('the default keeps the known nouns and adds the lists; the full list adds the rare', () => {
    const { words, full, counts } = build();
    assert.deepStrictEqual(words, ['амфитрион', 'больной', 'деньга', 'деньги', 'еж', 'звездолет',
                                   'звездолёт', 'ножницы', 'роза', 'сборник', 'селфи', 'ум', 'ёж']);
    assert.deepStrictEqual(full, [...words, 'аи'].sort());
    assert.deepStrictEqual(counts, {
        tagged: 13, notWords: 1, stopped: 2, unknown: 1, twoLetter: 1, adjectives: 1, plurals: 1,
        yo: 1, additions: 2,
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
    ];
    for (const [over, fault] of cases)
        assert.throws(() => build(over), fault);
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
