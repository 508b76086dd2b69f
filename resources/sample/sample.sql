-- The sample Notebook: one family-history project, tracing the Pearce family of Nether Stowey,
-- Somerset, from the parish registers to the Victorian goldfields. The family is invented; the
-- places, record series and archives are real, so a new user sees the kind of research the
-- program is made for.
--
-- The build runs this file into the SQLite file "sample.db" and zips it into "sample.zip"
-- beside the program; Load Sample copies the Notes and their detail rows into a new Notebook
-- named "Sample". Each detail row names its Note by the Note's Item here; XFER is filled in
-- while loading. Note bodies are RTF; apostrophes in them are written \rquote.

CREATE TABLE xpelmar (
    Item INTEGER PRIMARY KEY,
    NBID INTEGER NOT NULL DEFAULT 0,
    Category TEXT,
    Subject TEXT,
    Title TEXT,
    RIN INTEGER DEFAULT 0,
    Details TEXT,
    Date TEXT,
    Source TEXT,
    FileNo TEXT,
    Repository TEXT,
    FId INTEGER DEFAULT 0
);

CREATE TABLE xpelcor (
    nbid INTEGER NOT NULL DEFAULT 0, item INTEGER NOT NULL, type TEXT, name TEXT, method TEXT,
    todate TEXT, reply TEXT, reference TEXT, user1 TEXT, xfer INTEGER
);

CREATE TABLE xpelres (
    nbid INTEGER NOT NULL DEFAULT 0, item INTEGER NOT NULL, rid INTEGER DEFAULT 0,
    sid INTEGER DEFAULT 0, repository TEXT, document TEXT, checked INTEGER NOT NULL DEFAULT 0,
    datechk TEXT, results TEXT, callno TEXT, user1 TEXT, info_required TEXT, xfer INTEGER
);

CREATE TABLE xpelper (
    nbid INTEGER NOT NULL DEFAULT 0, item INTEGER NOT NULL, rin INTEGER DEFAULT 0, sname TEXT,
    gname TEXT, age TEXT, event TEXT, date TEXT, date_type TEXT, location TEXT, role TEXT,
    user1 TEXT, marriage_id INTEGER, source_id INTEGER, xfer INTEGER
);

CREATE TABLE xpeldoc (
    nbid INTEGER NOT NULL DEFAULT 0, item INTEGER NOT NULL, document TEXT, pathname TEXT,
    fileno TEXT, format TEXT, comments TEXT, user1 TEXT, xfer INTEGER
);

-- Notes ----------------------------------------------------------------------------------------

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (1, 'RESEARCH PLAN', 'Pearce family: Nether Stowey to Victoria',
'Research plan and summary of findings',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;\red5\green99\blue193;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 Research plan\par
\pard\sa60\cf0\b0\fs20 This Notebook follows John Pearce, an agricultural labourer of Nether Stowey in west Somerset, his wife Mary (born Hooper) and their children from the parish registers of the 1810s to the Victorian goldfields, where John died in 1867. Each Note records one piece of evidence; the correspondence, research and persons pages of each Note show what was asked, where it was looked for and who appears in it.\par
\pard\sb120\sa60\cf1\b\fs24 The family\par
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4300\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\cf0\b\fs20 Name\cell Baptised\cell What became of them\b0\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4300\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl John Pearce\cell 14 Jun 1818\cell Died Ballarat East, 3 May 1867\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4300\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Mary Hooper\cell 11 Feb 1821\cell Died Sandhurst (Bendigo), 1889\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4300\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Elizabeth\cell 2 Jul 1843\cell Married in Geelong, 1861\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4300\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl William\cell 16 Mar 1846\cell Miner, later of Bendigo\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4300\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Ann\cell 4 Feb 1849\cell Died at sea, November 1853\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4300\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Thomas\cell 25 Aug 1851\cell Not yet traced after 1853\cell\row
\pard\sb120\sa60\cf1\b\fs24 Questions to answer\par
\pard{\pntext\bullet\tab}{\*\pn\pnlvlblt\pnindent360{\pntxtb\bullet}}\fi-360\li720\sa60\cf0\b0\fs20 Who paid for the passage: the Emigration Commissioners, the parish, or both?\par
{\pntext\bullet\tab}Where did the family live between landing in December 1853 and reaching Ballarat?\par
{\pntext\bullet\tab}What became of Thomas, the youngest, after the voyage?\par
{\pntext\bullet\tab}Did Mary remarry after John\rquote s death?\par
\pard\sb120\sa60\cf1\b\fs24 Where to look\par
\pard\sa60\cf0\b0\fs20 The Somerset parish registers are held at the South West Heritage Trust\rquote s {\field{\*\fldinst{HYPERLINK "https://swheritage.org.uk/"}}{\fldrslt{\cf2\ul Somerset Heritage Centre}}}\cf0\ulnone  in Taunton; the Victorian records are at the {\field{\*\fldinst{HYPERLINK "https://prov.vic.gov.au/"}}{\fldrslt{\cf2\ul Public Record Office Victoria}}}\cf0\ulnone  in North Melbourne.\par
}',
'2024-01-06', 'Summary of the Notes in this Notebook', 'PEA-001', NULL);

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (2, 'BAPTISM', 'Baptism of John Pearce, 1818', 'Nether Stowey parish register',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 Baptism, 14 June 1818\par
\pard\sa60\cf0\b0\fs20 Entry 412 in the printed register of baptisms for the parish of Nether Stowey:\par
\pard\li720\ri720\sa60\i John, son of Robert and Hannah Pearce of Lime Street, labourer. Baptised 14 June 1818 by J. Tucker, curate.\i0\par
\pard\sa60 This is the only John Pearce baptised in Nether Stowey or the neighbouring parishes between 1812 and 1825, and his age fits the 1841 and 1851 censuses and his death certificate (48 in May 1867). I am treating it as our John.\par
\pard\sa60\b Next:\b0  look for Robert and Hannah\rquote s marriage, about 1810, to take the line back a generation.\par
}',
'2024-01-13', 'Nether Stowey baptisms 1813-1840', 'PEA-002', 'Somerset Heritage Centre');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (3, 'MARRIAGE', 'Marriage of John Pearce and Mary Hooper, 1842',
'Nether Stowey parish register and GRO certificate',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 Marriage, 9 October 1842\par
\pard\sa60\cf0\b0\fs20 Married in the parish church of St Mary, Nether Stowey, after banns:\par
\pard{\pntext\bullet\tab}{\*\pn\pnlvlblt\pnindent360{\pntxtb\bullet}}\fi-360\li720\sa60 John Pearce, of full age, bachelor, labourer, of Nether Stowey; father Robert Pearce, labourer.\par
{\pntext\bullet\tab}Mary Hooper, 21, spinster, of Over Stowey; father James Hooper, labourer.\par
{\pntext\bullet\tab}Witnesses: Robert Pearce and Sarah Hooper (the bride\rquote s sister?).\par
\pard\sa60 John signed; Mary made her mark. The civil copy (GRO index, Williton district, December quarter 1842) agrees in every detail.\par
}',
'2024-01-29', 'Nether Stowey marriages 1837-1860', 'PEA-003', 'Somerset Heritage Centre');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (4, 'CENSUS', '1841 census, Lime Street, Nether Stowey', 'Census of 6 June 1841',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
\viewkind4\uc1\pard\sa60\fs20 John is still at home with his parents in Lime Street. Ages of adults in 1841 were rounded down to the nearest five years.\par
\pard{\pntext\bullet\tab}{\*\pn\pnlvlblt\pnindent360{\pntxtb\bullet}}\fi-360\li720\sa60 Robert Pearce, 50, agricultural labourer, born in the county\par
{\pntext\bullet\tab}Hannah Pearce, 45, born in the county\par
{\pntext\bullet\tab}John Pearce, 20, agricultural labourer, born in the county\par
{\pntext\bullet\tab}Betty Pearce, 15, born in the county\par
\pard\sa60 Betty is a sister not yet found in the baptisms; she may have been baptised at Over Stowey.\par
}',
'2024-02-03', '1841 census, Nether Stowey', 'PEA-004', 'The National Archives');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (5, 'CENSUS', '1851 census, Nether Stowey', 'Census of 30 March 1851',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 The household in 1851\par
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3800\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\cf0\b\fs20 Name\cell Relation\cell Age\cell Occupation and birthplace\b0\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3800\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl John Pearce\cell Head\cell 32\cell Agricultural labourer, Nether Stowey\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3800\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Mary Pearce\cell Wife\cell 30\cell Glover, Over Stowey\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3800\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Elizabeth Pearce\cell Daughter\cell 7\cell Scholar, Nether Stowey\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3800\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl William Pearce\cell Son\cell 5\cell Nether Stowey\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3800\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Ann Pearce\cell Daughter\cell 2\cell Nether Stowey\cell\row
\pard\sa60 Mary working as a glover is typical of the district: gloves were made at home for the Yeovil manufacturers. Thomas was born five months later.\par
}',
'2024-02-03', '1851 census, Nether Stowey', 'PEA-005', 'The National Archives');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (6, 'BAPTISM', 'Baptisms of the Pearce children, 1843-1851', 'Nether Stowey parish register',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
\viewkind4\uc1\pard\sa60\fs20 All four children of John and Mary were baptised at St Mary, Nether Stowey; John is a labourer of Lime Street each time.\par
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Child\cell Baptised\cell Register entry\b0\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Elizabeth\cell 2 July 1843\cell No. 611\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl William\cell 16 March 1846\cell No. 652\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Ann\cell 4 February 1849\cell No. 698\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx4400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Thomas\cell 25 August 1851\cell No. 737\cell\row
\pard\sa60 The gaps of two to three years suggest no other children, but burials for 1843\endash 1853 have not been searched yet.\par
}',
'2024-02-10', 'Nether Stowey baptisms 1841-1860', 'PEA-006', 'Somerset Heritage Centre');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (7, 'EMIGRATION', 'Why the Pearces left Somerset', 'Background reading',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 Push and pull\par
\pard\sa60\cf0\b0\fs20 Nothing written by the family survives, so this note gathers the circumstances that probably weighed with them.\par
\pard{\pntext\bullet\tab}{\*\pn\pnlvlblt\pnindent360{\pntxtb\bullet}}\fi-360\li720\sa60\b Wages:\b0  farm labourers in west Somerset earned about seven or eight shillings a week in the early 1850s, among the lowest in England.\par
{\pntext\bullet\tab}\b Gold:\b0  news of the Victorian gold discoveries of 1851 reached the West Country newspapers through 1852.\par
{\pntext\bullet\tab}\b Free passages:\b0  the Colonial Land and Emigration Commissioners offered assisted passages to labourers and their families, paid from colonial land sales.\par
{\pntext\bullet\tab}\b Neighbours:\b0  at least two other Nether Stowey families sailed for Port Phillip in 1852.\par
\pard\sa60 See the application note for what the records actually say.\par
}',
'2024-02-17', 'Local histories of the Quantock parishes', 'PEA-007', NULL);

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (8, 'EMIGRATION', 'Application for an assisted passage, 1853',
'Colonial Land and Emigration Commission',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
\viewkind4\uc1\pard\sa60\fs20 The Commissioners\rquote  registers of emigrants selected for Victoria have not survived for 1853, so the application itself cannot be seen. What can be pieced together:\par
\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1\pnindent360{\pntxta .}}\fi-360\li720\sa60 A certificate of character from the curate was required; the vestry minutes may mention it.\par
{\pntext 2.\tab}The family paid a deposit of about \u163?2 a head for adults; children travelled free.\par
{\pntext 3.\tab}Emigrants were told to report to the Plymouth depot a few days before sailing.\par
\pard\sa60 Ask the Heritage Centre whether the Nether Stowey vestry paid the deposit from the poor rate.\par
}',
'2024-02-24', 'Colonial Land and Emigration Commission papers', 'PEA-008', 'The National Archives');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (9, 'VOYAGE', 'Voyage of the Sarah Ann, Plymouth to Port Phillip, 1853',
'Assisted passenger list',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;\red5\green99\blue193;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 The Sarah Ann\par
\pard\sa60\cf0\b0\fs20 Sailed from Plymouth 12 September 1853 with 287 government emigrants; arrived Hobson\rquote s Bay 19 December 1853 after 98 days. The Pearce family appears on the assisted passenger list:\par
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx5600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Name\cell Age\cell Calling\cell Remarks\b0\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx5600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl John Pearce\cell 35\cell Farm labourer\cell Church of England; can read and write\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx5600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Mary\cell 32\cell His wife\cell Can read\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx5600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Elizabeth\cell 10\cell \cell \cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx5600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl William\cell 7\cell \cell \cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx5600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Ann\cell 4\cell \cell Died on the voyage\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx2600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3400\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx5600\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl Thomas\cell 2\cell \cell \cell\row
\pard\sa60 The list gives John\rquote s engagement on landing as \ldblquote with Mr J. Robertson, Winchelsea, 6 months, \u163?30 with rations\rdblquote , which points to the Geelong district for 1854. Passenger lists can be searched in the {\field{\*\fldinst{HYPERLINK "https://prov.vic.gov.au/"}}{\fldrslt{\cf2\ul PROV online index}}}\cf0\ulnone .\par
}',
'2024-03-04', 'Assisted immigrant passenger lists', 'PEA-009', 'Public Record Office Victoria');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (10, 'VOYAGE', 'Death of Ann Pearce at sea, 1853', 'Surgeon superintendent''s report',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
\viewkind4\uc1\pard\sa60\fs20 The surgeon superintendent\rquote s list of deaths on the voyage records:\par
\pard\li720\ri720\sa60\i 14 November. Ann Pearce, aged 4 years, daughter of John Pearce, labourer. Measles. Buried at sea, lat. 41 S.\i0\par
\pard\sa60 Measles went through the children on board in the Southern Ocean; the report lists eleven deaths among them. Ann\rquote s death is not registered anywhere else, so this report is the only record of it.\par
}',
'2024-03-04', 'Assisted immigrant passenger lists', 'PEA-010', 'Public Record Office Victoria');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (11, 'SETTLEMENT', 'Geelong and the Ballarat goldfields, 1854-1867',
'Addresses found so far',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 Where they lived\par
\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1\pnindent360{\pntxta .}}\fi-360\li720\sa60\cf0\b0\fs20 1854: near Winchelsea, west of Geelong (engagement on landing).\par
{\pntext 2.\tab}1856: Ballarat East, when a son Henry was registered; John a miner.\par
{\pntext 3.\tab}1861: Elizabeth marries in Geelong, giving her parents as \ldblquote of Ballarat\rdblquote .\par
{\pntext 4.\tab}1867: Canadian Gully, Ballarat East, at John\rquote s death.\par
\pard\sa60 The Ballarat East rate books should show whether John owned or rented, and from when.\par
}',
'2024-03-16', 'Victorian birth and marriage registrations', 'PEA-011', 'Public Record Office Victoria');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (12, 'DEATH', 'Death of John Pearce, Ballarat East, 1867', 'Victorian death certificate',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 Death certificate\par
\pard\sa60\cf0\b0\fs20 Victorian certificates of the 1860s are generous; this one names his parents and his children.\par
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b When and where\b0\cell 3 May 1867, Canadian Gully, Ballarat East\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Age, occupation\b0\cell 48 years, miner\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Cause\b0\cell Phthisis, 2 years\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Parents\b0\cell Robert Pearce, labourer; Hannah Pearce\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Born\b0\cell Nether Stowey, Somerset; 14 years in Victoria\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Married\b0\cell Nether Stowey, aged 24, to Mary Hooper\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Children living\b0\cell Elizabeth 23, William 21, Thomas 15, Henry 11\cell\row
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx3000\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clbrdrr\brdrs\brdrw10\cellx9000
\pard\intbl\b Informant\b0\cell William Pearce, son, Canadian Gully\cell\row
\pard\sa60 Thomas is alive in 1867: the first trace of him after the voyage. Phthisis after years underground suggests miner\rquote s lung disease; there was probably no inquest.\par
}',
'2024-03-20', 'Death registration 1867, Ballarat East', 'PEA-012',
'Births, Deaths and Marriages Victoria');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (13, 'DEATH', 'Death of Mary Pearce, Sandhurst, 1889', 'Index entry; certificate not yet ordered',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
\viewkind4\uc1\pard\sa60\fs20 The Victorian death index has Mary PEARCE, died 1889 at Sandhurst, aged 68, father James HOOPER, mother unknown. The age and her father\rquote s name match our Mary, so she did not remarry.\par
\pard\sa60 Sandhurst is the old name of Bendigo, where William was living by 1880. The certificate should name her place of burial and the informant.\par
}',
'2024-04-06', 'Victorian death index', 'PEA-013', 'Births, Deaths and Marriages Victoria');

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (14, 'FAMILY CONTACT', 'Descendants of William Pearce', 'Contact through the one-name study',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 A cousin in Bendigo\par
\pard\sa60\cf0\b0\fs20 The Pearce one-name study put me in touch with a great-great-granddaughter of William, who has:\par
\pard{\pntext\bullet\tab}{\*\pn\pnlvlblt\pnindent360{\pntxtb\bullet}}\fi-360\li720\sa60 a photograph of William and Margaret (born Doyle) taken in Bendigo about 1885;\par
{\pntext\bullet\tab}William\rquote s miner\rquote s right of 1868;\par
{\pntext\bullet\tab}a family story that \ldblquote grandfather came out on a ship where his little sister died\rdblquote , which matches Ann\rquote s death on the Sarah Ann.\par
\pard\sa60 She has promised scans of the photograph and the miner\rquote s right.\par
}',
'2024-04-09', 'Family papers held by a descendant', 'PEA-014', NULL);

INSERT INTO xpelmar (Item, Category, Subject, Title, Details, Date, Source, FileNo, Repository)
VALUES (15, 'TO DO', 'Open questions and next steps', 'Working list',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red31\green73\blue125;\red5\green99\blue193;}
\viewkind4\uc1\pard\sb120\sa60\cf1\b\fs28 Next steps\par
\pard{\pntext\bullet\tab}{\*\pn\pnlvlblt\pnindent360{\pntxtb\bullet}}\fi-360\li720\sa60\cf0\b0\fs20 Search the Nether Stowey burials 1843\endash 1853 for children not baptised.\par
{\pntext\bullet\tab}Read the vestry minutes for 1852\endash 1853: did the parish pay the deposit?\par
{\pntext\bullet\tab}Order Mary\rquote s 1889 death certificate.\par
{\pntext\bullet\tab}Trace Thomas after 1867: try the Ballarat and Bendigo newspapers in {\field{\*\fldinst{HYPERLINK "https://trove.nla.gov.au/"}}{\fldrslt{\cf2\ul Trove}}}\cf0\ulnone .\par
{\pntext\bullet\tab}Look for Robert and Hannah Pearce\rquote s marriage, about 1810.\par
\pard\sa60 Research items still unchecked are on the Research page of each Note.\par
}',
'2024-04-13', NULL, 'PEA-015', NULL);

-- Correspondence ---------------------------------------------------------------------------------

INSERT INTO xpelcor (item, type, name, method, todate, reply, reference) VALUES
(2, 'OUT', 'Somerset Heritage Centre', 'E-mail', '2024-01-15', '2024-01-29',
 'Asked for a copy of the baptism of John Pearce, 14 June 1818, Nether Stowey, and of the marriage of John Pearce and Mary Hooper, 9 October 1842.'),
(3, 'IN', 'Somerset Heritage Centre', 'E-mail', '2024-01-29', NULL,
 'Copies of both register entries sent as images. The searcher adds that the Over Stowey registers for 1813-1840 are on film and can be searched on a visit.'),
(8, 'OUT', 'The National Archives', 'Online form', '2024-02-10', '2024-02-24',
 'Asked whether any Colonial Land and Emigration Commission register names emigrants selected for the Sarah Ann, 1853.'),
(8, 'IN', 'The National Archives', 'E-mail', '2024-02-24', NULL,
 'The registers of emigrants for 1853 do not survive; the reply suggests the passenger lists at the Public Record Office Victoria instead.'),
(9, 'OUT', 'Public Record Office Victoria', 'E-mail', '2024-02-20', '2024-03-04',
 'Asked for a copy of the assisted passenger list and the surgeon''s report of the Sarah Ann, arrived December 1853.'),
(12, 'OUT', 'Births, Deaths and Marriages Victoria', 'Online form', '2024-03-08', '2024-03-20',
 'Ordered a historical image of the death certificate of John Pearce, Ballarat East, 1867.'),
(13, 'OUT', 'Bendigo Family History Group', 'Letter', '2024-04-15', NULL,
 'Asked whether the group''s cemetery transcriptions include Mary Pearce, died 1889, and where she is buried.'),
(14, 'OUT', 'Pearce One-Name Study', 'E-mail', '2024-04-02', '2024-04-09',
 'Sent an outline of the family from Nether Stowey to Victoria and asked whether any member descends from William Pearce of Bendigo.');

-- Research ---------------------------------------------------------------------------------------

INSERT INTO xpelres (item, repository, document, checked, datechk, results, callno, info_required) VALUES
(2, 'Somerset Heritage Centre', 'Nether Stowey parish registers: baptisms 1813-1840', 1, '2024-01-13',
 'Found: 14 June 1818, John son of Robert and Hannah Pearce, Lime Street, labourer. Entry 412.',
 'D/P/n.sty 2/1/4', 'Baptism of John Pearce, about 1818'),
(2, 'Somerset Heritage Centre', 'Nether Stowey parish registers: marriages 1800-1837', 0, NULL, NULL,
 'D/P/n.sty 2/1/3', 'Marriage of Robert Pearce and Hannah, about 1810'),
(3, 'Somerset Heritage Centre', 'Nether Stowey parish registers: marriages 1837-1860', 1, '2024-01-27',
 'Found: 9 October 1842, John Pearce and Mary Hooper, by banns. Witnesses Robert Pearce, Sarah Hooper.',
 'D/P/n.sty 2/1/7', 'Marriage of John Pearce and Mary Hooper'),
(3, 'Somerset Heritage Centre', 'Over Stowey parish registers: baptisms 1813-1840', 0, NULL, NULL,
 'D/P/o.sty 2/1/5', 'Baptism of Mary Hooper, about 1821, and of Betty Pearce, about 1825'),
(4, 'The National Archives', '1841 census: Nether Stowey', 1, '2024-02-03',
 'Household of Robert Pearce in Lime Street, with John (20) and Betty (15).', 'HO 107', 'John Pearce before his marriage'),
(5, 'The National Archives', '1851 census: Nether Stowey', 1, '2024-02-03',
 'Household of John Pearce, 32, with Mary, Elizabeth, William and Ann.', 'HO 107', 'The family before emigrating'),
(6, 'Somerset Heritage Centre', 'Nether Stowey parish registers: baptisms 1841-1860', 1, '2024-02-10',
 'Four baptisms found: Elizabeth 1843, William 1846, Ann 1849, Thomas 1851.', 'D/P/n.sty 2/1/6', 'Children of John and Mary Pearce'),
(6, 'Somerset Heritage Centre', 'Nether Stowey parish registers: burials 1813-1860', 0, NULL, NULL,
 'D/P/n.sty 2/1/8', 'Burials of Pearce children, 1843-1853'),
(8, 'Somerset Heritage Centre', 'Nether Stowey vestry minutes 1836-1870', 0, NULL, NULL,
 'D/P/n.sty 9/1/2', 'Any payment by the parish towards the Pearces'' emigration'),
(8, 'The National Archives', 'Colonial Land and Emigration Commission: correspondence', 1, '2024-02-24',
 'Registers of selected emigrants for 1853 do not survive. Nothing further here.', 'CO 386', 'Selection of the Pearce family, 1853'),
(9, 'Public Record Office Victoria', 'Assisted British immigrants: passenger lists 1839-1871', 1, '2024-03-04',
 'Sarah Ann, arrived December 1853: John, Mary, Elizabeth, William, Ann and Thomas Pearce.', 'VPRS 14', 'Arrival of the Pearce family'),
(11, 'Public Record Office Victoria', 'Ballarat East rate books 1858-1867', 0, NULL, NULL,
 NULL, 'John Pearce as owner or occupier, Canadian Gully'),
(12, 'Public Record Office Victoria', 'Inquest deposition files', 0, NULL, NULL,
 'VPRS 24', 'Any inquest on John Pearce, May 1867');

-- Included persons -------------------------------------------------------------------------------

INSERT INTO xpelper (item, sname, gname, age, event, date, date_type, location, role) VALUES
(2, 'Pearce', 'John', NULL, 'Baptism', '1818-06-14', NULL, 'Nether Stowey, Somerset', 'Child'),
(2, 'Pearce', 'Robert', NULL, 'Baptism', '1818-06-14', NULL, 'Nether Stowey, Somerset', 'Father'),
(2, 'Pearce', 'Hannah', NULL, 'Baptism', '1818-06-14', NULL, 'Nether Stowey, Somerset', 'Mother'),
(3, 'Pearce', 'John', '24', 'Marriage', '1842-10-09', NULL, 'Nether Stowey, Somerset', 'Groom'),
(3, 'Hooper', 'Mary', '21', 'Marriage', '1842-10-09', NULL, 'Nether Stowey, Somerset', 'Bride'),
(3, 'Hooper', 'Sarah', NULL, 'Marriage', '1842-10-09', NULL, 'Nether Stowey, Somerset', 'Witness'),
(4, 'Pearce', 'Robert', '50', 'Census', '1841-06-06', NULL, 'Lime Street, Nether Stowey', 'Head'),
(4, 'Pearce', 'Betty', '15', 'Census', '1841-06-06', NULL, 'Lime Street, Nether Stowey', 'Daughter'),
(5, 'Pearce', 'John', '32', 'Census', '1851-03-30', NULL, 'Nether Stowey, Somerset', 'Head'),
(5, 'Pearce', 'Mary', '30', 'Census', '1851-03-30', NULL, 'Nether Stowey, Somerset', 'Wife'),
(5, 'Pearce', 'Elizabeth', '7', 'Census', '1851-03-30', NULL, 'Nether Stowey, Somerset', 'Daughter'),
(5, 'Pearce', 'William', '5', 'Census', '1851-03-30', NULL, 'Nether Stowey, Somerset', 'Son'),
(5, 'Pearce', 'Ann', '2', 'Census', '1851-03-30', NULL, 'Nether Stowey, Somerset', 'Daughter'),
(6, 'Pearce', 'Thomas', NULL, 'Baptism', '1851-08-25', NULL, 'Nether Stowey, Somerset', 'Child'),
(9, 'Pearce', 'John', '35', 'Arrival', '1853-12-19', NULL, 'Hobson''s Bay, Victoria', 'Passenger'),
(9, 'Pearce', 'Mary', '32', 'Arrival', '1853-12-19', NULL, 'Hobson''s Bay, Victoria', 'Passenger'),
(10, 'Pearce', 'Ann', '4', 'Death', '1853-11-14', NULL, 'At sea, Sarah Ann', 'Deceased'),
(11, 'Pearce', 'Henry', NULL, 'Birth', '1856-01-01', 'Abt', 'Ballarat East, Victoria', 'Child'),
(12, 'Pearce', 'John', '48', 'Death', '1867-05-03', NULL, 'Canadian Gully, Ballarat East', 'Deceased'),
(12, 'Pearce', 'William', '21', 'Death', '1867-05-03', NULL, 'Canadian Gully, Ballarat East', 'Informant'),
(13, 'Pearce', 'Mary', '68', 'Death', '1889-01-01', 'Abt', 'Sandhurst (Bendigo), Victoria', 'Deceased'),
(14, 'Pearce', 'William', NULL, 'Photograph', '1885-01-01', 'Abt', 'Bendigo, Victoria', 'Subject'),
(14, 'Doyle', 'Margaret', NULL, 'Photograph', '1885-01-01', 'Abt', 'Bendigo, Victoria', 'Subject');

-- Associated documents ---------------------------------------------------------------------------

INSERT INTO xpeldoc (item, document, pathname, fileno, format, comments) VALUES
(1, 'Somerset Heritage Centre: catalogue and opening times', 'https://swheritage.org.uk/', NULL, 'Web page',
 'Parish registers are seen on film; book a microfilm reader before visiting.'),
(2, 'FamilySearch: England births and christenings', 'https://www.familysearch.org/', NULL, 'Web page',
 'Free index to many Somerset baptisms; always check the register itself.'),
(3, 'FreeREG: parish register transcriptions', 'https://www.freereg.org.uk/', NULL, 'Web page',
 'Volunteer transcriptions; Nether Stowey marriages are partly covered.'),
(4, 'FreeCEN: census transcriptions', 'https://www.freecen.org.uk/', NULL, 'Web page',
 'Free transcriptions of the 1841 and 1851 censuses for much of Somerset.'),
(8, 'The National Archives: Discovery catalogue', 'https://discovery.nationalarchives.gov.uk/', 'CO 386', 'Web page',
 'Describes the surviving Colonial Land and Emigration Commission papers.'),
(9, 'Public Record Office Victoria: passenger lists', 'https://prov.vic.gov.au/', 'VPRS 14', 'Web page',
 'Index to assisted immigrants; images of the lists online.'),
(11, 'Trove: Ballarat Star and Bendigo Advertiser', 'https://trove.nla.gov.au/', NULL, 'Web page',
 'Digitised Victorian newspapers, searchable by name and place.'),
(12, 'Births, Deaths and Marriages Victoria: family history search', 'https://www.bdm.vic.gov.au/', NULL, 'Web page',
 'Historical indexes and certificate images to order.');
