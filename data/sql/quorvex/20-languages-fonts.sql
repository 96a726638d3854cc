-- The languages of the user interface and their fonts. TranslationFile names the compiled translation
-- beside the program; the English one is the last used language of a new installation. Every language has a
-- font row per widget class that the windows set fonts on ("QWidget" is the fallback of any other class), all
-- at one point size, which the font size dialog changes for the whole language.

insert into Languages (ID, Language, TranslationFile, LastUsed) values
    (1, 'English', 'quorvex_en.qm', 1),
    (2, '简体中文', 'quorvex_zh_CN.qm', 0);

insert into fonts (WidgetName, LanguageID, FontName, FontSize, FontBold, FontItalic, FontUnderline,
                   FontStrikeOut, FontKerning) values
    ('QWidget', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QLabel', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QLineEdit', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QComboBox', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QCheckBox', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QPushButton', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QGroupBox', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QTableWidget', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QTreeWidget', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QAction', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QMenu', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QTabWidget', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QMessageBox', 1, 'DejaVu Sans', 9, 0, 0, 0, 0, 1),
    ('QWidget', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QLabel', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QLineEdit', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QComboBox', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QCheckBox', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QPushButton', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QGroupBox', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QTableWidget', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QTreeWidget', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QAction', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QMenu', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QTabWidget', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1),
    ('QMessageBox', 2, 'WenQuanYi Micro Hei', 9, 0, 0, 0, 0, 1);
