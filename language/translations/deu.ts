<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>strings</name>
        <message>
            <source>Cartela</source>
            <comment>string 0xE000</comment>
            <extracomment>IDS_APP_TITLE</extracomment>
            <translation>Cartela</translation>
        </message>
        <message>
            <source>Ready</source>
            <comment>string 0xE001</comment>
            <extracomment>AFX_IDS_IDLEMESSAGE</extracomment>
            <translation>Bereit</translation>
        </message>
        <message>
            <source>EBCDIC FF, ANSI FF</source>
            <comment>string 5</comment>
            <extracomment>IDS_STATUS_CODE_PAIR</extracomment>
            <translation>EBCDIC FF, ANSI FF</translation>
        </message>
        <message>
            <source>The support for embedded objects could not be started, so Cartela cannot run.
Start Cartela again; if this message comes back, reinstall it.</source>
            <comment>string 100</comment>
            <extracomment>IDS_OLE_SUPPORT_FAILED</extracomment>
            <translation>Die Unterstützung für eingebettete Objekte konnte nicht gestartet werden; Cartela kann daher nicht laufen.
Starten Sie Cartela erneut. Erscheint diese Meldung wieder, installieren Sie Cartela neu.</translation>
        </message>
        <message>
            <source>The object could not be inserted into the table view. The tables are unchanged; try again or choose another kind of object.</source>
            <comment>string 102</comment>
            <extracomment>IDS_INSERT_OBJECT_FAILED</extracomment>
            <translation>Das Objekt konnte nicht in die Tabellenansicht eingefügt werden. Die Tabellen sind unverändert; versuchen Sie es erneut oder wählen Sie eine andere Objektart.</translation>
        </message>
        <message>
            <source>The system support for embedded objects could not be started, so Cartela cannot run.
Close other programs, then start Cartela again.</source>
            <comment>string 500</comment>
            <extracomment>IDS_OLE_INIT_FAILED</extracomment>
            <translation>Die Systemunterstützung für eingebettete Objekte konnte nicht gestartet werden; Cartela kann daher nicht laufen.
Schließen Sie andere Programme und starten Sie Cartela erneut.</translation>
        </message>
        <message>
            <source>The grid that shows the tables is missing from this installation, so Cartela cannot run.
Reinstall Cartela.</source>
            <comment>string 501</comment>
            <extracomment>IDS_GRID_MISSING</extracomment>
            <translation>Das Raster, das die Tabellen anzeigt, fehlt in dieser Installation; Cartela kann daher nicht laufen.
Installieren Sie Cartela neu.</translation>
        </message>
        <message>
            <source>The grid that shows the tables could not be prepared, so Cartela cannot run.
Reinstall Cartela, then start it again.</source>
            <comment>string 502</comment>
            <extracomment>IDS_GRID_REGISTRATION_FAILED</extracomment>
            <translation>Das Raster, das die Tabellen anzeigt, konnte nicht vorbereitet werden; Cartela kann daher nicht laufen.
Installieren Sie Cartela neu und starten Sie es erneut.</translation>
        </message>
        <message>
            <source>The tables of the open code page were changed.
Save them before going on?</source>
            <comment>string 503</comment>
            <extracomment>IDS_SAVE_CHANGES</extracomment>
            <translation>Die Tabellen der geöffneten Codepage wurden geändert.
Vor dem Fortfahren speichern?</translation>
        </message>
        <message>
            <source>No tables store is set up, so Cartela cannot run.
Set the registry value XltTables under Software\Tavex\Orrin to the path of the tables store, then start Cartela again.</source>
            <comment>string 504</comment>
            <extracomment>IDS_TABLES_NOT_CONFIGURED</extracomment>
            <translation>Es ist kein Tabellenspeicher eingerichtet; Cartela kann daher nicht laufen.
Setzen Sie den Registrierungswert XltTables unter Software\Tavex\Orrin auf den Pfad des Tabellenspeichers und starten Sie Cartela erneut.</translation>
        </message>
        <message>
            <source>No code pages are defined, so Cartela cannot run.
Check that the registry value XltRelations under Software\Tavex\Orrin names the relations file and that the file lists at least one code page.</source>
            <comment>string 505</comment>
            <extracomment>IDS_NO_CODE_PAGES</extracomment>
            <translation>Es sind keine Codepages definiert; Cartela kann daher nicht laufen.
Prüfen Sie, ob der Registrierungswert XltRelations unter Software\Tavex\Orrin die Beziehungsdatei nennt und ob diese mindestens eine Codepage aufführt.</translation>
        </message>
        <message>
            <source>The interface library could not be prepared, so Cartela cannot run.
Check the registry value Language under Software\Tavex\Orrin and the interface configuration file cartela.ini in the current folder, or else in the share/cartela folder of the installation.</source>
            <comment>string 506</comment>
            <extracomment>IDS_INTERFACE_LIBRARY_FAILED</extracomment>
            <translation>Die Schnittstellenbibliothek konnte nicht vorbereitet werden; Cartela kann daher nicht laufen.
Prüfen Sie den Registrierungswert Language unter Software\Tavex\Orrin und die Schnittstellen-Konfigurationsdatei cartela.ini im aktuellen Ordner oder sonst im Ordner share/cartela der Installation.</translation>
        </message>
        <message>
            <source>The code page component is not available, so Cartela cannot run.
Check that the interface configuration file cartela.ini (in the current folder, or else in the share/cartela folder of the installation) enables CXltCodePage.</source>
            <comment>string 507</comment>
            <extracomment>IDS_CODE_PAGE_COMPONENT_MISSING</extracomment>
            <translation>Die Codepage-Komponente ist nicht verfügbar; Cartela kann daher nicht laufen.
Prüfen Sie, ob die Schnittstellen-Konfigurationsdatei cartela.ini (im aktuellen Ordner oder sonst im Ordner share/cartela der Installation) CXltCodePage freigibt.</translation>
        </message>
        <message>
            <source>EBCDIC to ANSI</source>
            <comment>string 508</comment>
            <extracomment>IDS_DIRECTION_EBCDIC_TO_ANSI</extracomment>
            <translation>EBCDIC nach ANSI</translation>
        </message>
        <message>
            <source>ANSI to EBCDIC</source>
            <comment>string 509</comment>
            <extracomment>IDS_DIRECTION_ANSI_TO_EBCDIC</extracomment>
            <translation>ANSI nach EBCDIC</translation>
        </message>
        <message>
            <source>The tables of the code page could not be removed from the tables store. The code page is deleted from the list all the same, but its tables may still take room in the store.</source>
            <comment>string 510</comment>
            <extracomment>IDS_REMOVE_TABLES_FAILED</extracomment>
            <translation>Die Tabellen der Codepage konnten nicht aus dem Tabellenspeicher entfernt werden. Die Codepage wird trotzdem aus der Liste gelöscht, ihre Tabellen belegen aber möglicherweise weiter Platz im Speicher.</translation>
        </message>
        <message>
            <source>The code page was not found in the tables store or in the relations file.
Choose a code page from the list on the toolbar.</source>
            <comment>string 511</comment>
            <extracomment>IDS_CODE_PAGE_NOT_FOUND</extracomment>
            <translation>Die Codepage wurde weder im Tabellenspeicher noch in der Beziehungsdatei gefunden.
Wählen Sie eine Codepage aus der Liste in der Symbolleiste.</translation>
        </message>
        <message>
            <source>The relations file could not be opened for editing, so the new code page was not completed and no tables were stored for it.
Check that the relations file is writable, then start Cartela again before creating the code page once more.</source>
            <comment>string 512</comment>
            <extracomment>IDS_RELATIONS_EDIT_FAILED</extracomment>
            <translation>Die Beziehungsdatei konnte nicht zum Bearbeiten geöffnet werden; die neue Codepage wurde daher nicht fertiggestellt, und es wurden keine Tabellen für sie gespeichert.
Prüfen Sie, ob die Beziehungsdatei beschreibbar ist, und starten Sie Cartela neu, bevor Sie die Codepage noch einmal anlegen.</translation>
        </message>
        <message>
            <source>A code page in the relations file has no display name; it is listed as &quot;Error&quot;.
Add its name to the [CodePage] section of the relations file.</source>
            <comment>string 513</comment>
            <extracomment>IDS_DISPLAY_NAME_MISSING</extracomment>
            <translation>Eine Codepage in der Beziehungsdatei hat keinen Anzeigenamen; sie wird als „Error“ aufgeführt.
Tragen Sie ihren Namen im Abschnitt [CodePage] der Beziehungsdatei nach.</translation>
        </message>
        <message>
            <source>A display name is missing from the [CodePage] section of the relations file, so the code page could only be partly removed from it.
Check the [CodePage] section and the sections after it.</source>
            <comment>string 515</comment>
            <extracomment>IDS_RELATIONS_NAME_MISSING</extracomment>
            <translation>Im Abschnitt [CodePage] der Beziehungsdatei fehlt ein Anzeigename; die Codepage konnte daher nur teilweise daraus entfernt werden.
Prüfen Sie den Abschnitt [CodePage] und die Abschnitte danach.</translation>
        </message>
        <message>
            <source>Delete the selected code page and its tables?
This cannot be undone.</source>
            <comment>string 516</comment>
            <extracomment>IDS_CONFIRM_DELETE</extracomment>
            <translation>Die ausgewählte Codepage und ihre Tabellen löschen?
Dies kann nicht rückgängig gemacht werden.</translation>
        </message>
        <message>
            <source>Type the code as one or two hexadecimal digits, 0 to 9 and A to F in capitals, for example 41.</source>
            <comment>string 517</comment>
            <extracomment>IDS_INVALID_CODE</extracomment>
            <translation>Geben Sie den Code als eine oder zwei Hexadezimalziffern ein, 0 bis 9 und A bis F in Großbuchstaben, zum Beispiel 41.</translation>
        </message>
        <message>
            <source>Type a name for the new code page.</source>
            <comment>string 518</comment>
            <extracomment>IDS_NAME_EMPTY</extracomment>
            <translation>Geben Sie einen Namen für die neue Codepage ein.</translation>
        </message>
        <message>
            <source>A code page with this name already exists.
Type another name.</source>
            <comment>string 519</comment>
            <extracomment>IDS_NAME_IN_USE</extracomment>
            <translation>Es gibt bereits eine Codepage mit diesem Namen.
Geben Sie einen anderen Namen ein.</translation>
        </message>
        <message>
            <source>A display name in the relations file has no code page number in brackets, so it is compared as a whole.
Check the [CodePage] section of the relations file.</source>
            <comment>string 520</comment>
            <extracomment>IDS_NAME_WITHOUT_NUMBER</extracomment>
            <translation>Ein Anzeigename in der Beziehungsdatei hat keine Codepage-Nummer in Klammern und wird daher als Ganzes verglichen.
Prüfen Sie den Abschnitt [CodePage] der Beziehungsdatei.</translation>
        </message>
        <message>
            <source>The display resolution is not a multiple of 24 dots per inch, so the table may look slightly out of place.
A scale such as 100%, 125% or 150% gives the best picture.</source>
            <comment>string 521</comment>
            <extracomment>IDS_ODD_DISPLAY_SCALE</extracomment>
            <translation>Die Bildschirmauflösung ist kein Vielfaches von 24 Punkten pro Zoll; die Tabelle kann daher leicht verschoben wirken.
Eine Skalierung wie 100 %, 125 % oder 150 % ergibt das beste Bild.</translation>
        </message>
        <message>
            <source>Code</source>
            <comment>string 522</comment>
            <extracomment>IDS_COLUMN_CODE</extracomment>
            <translation>Code</translation>
        </message>
        <message>
            <source>Copyright © Tavex. All rights reserved.</source>
            <comment>string 524</comment>
            <extracomment>IDS_ABOUT_SECOND</extracomment>
            <translation>Copyright © Tavex. Alle Rechte vorbehalten.</translation>
        </message>
        <message>
            <source>Both fields need a value of one or two hexadecimal digits, 0 to 9 and A to F in capitals, for example C1.</source>
            <comment>string 525</comment>
            <extracomment>IDS_INVALID_PAIR</extracomment>
            <translation>Beide Felder brauchen einen Wert aus einer oder zwei Hexadezimalziffern, 0 bis 9 und A bis F in Großbuchstaben, zum Beispiel C1.</translation>
        </message>
        <message>
            <source>Cartela version 0.1.0
Editor for the EBCDIC and ANSI translation tables of code pages</source>
            <comment>string 526</comment>
            <extracomment>IDS_ABOUT_FIRST</extracomment>
            <translation>Cartela Version 0.1.0
Editor für die EBCDIC- und ANSI-Umsetzungstabellen von Codepages</translation>
        </message>
        <message>
            <source>The tables could not be saved to the tables store. They are still open and marked as changed; check that the store file is writable and try again.</source>
            <comment>string 527</comment>
            <extracomment>IDS_SAVE_FAILED</extracomment>
            <translation>Die Tabellen konnten nicht im Tabellenspeicher gesichert werden. Sie sind weiterhin geöffnet und als geändert markiert; prüfen Sie, ob die Speicherdatei beschreibbar ist, und versuchen Sie es erneut.</translation>
        </message>
        <message>
            <source>The relations file could not be written. It was left as it was; check that the file and its folder are writable.</source>
            <comment>string 528</comment>
            <extracomment>IDS_RELATIONS_WRITE_FAILED</extracomment>
            <translation>Die Beziehungsdatei konnte nicht geschrieben werden. Sie blieb unverändert; prüfen Sie, ob die Datei und ihr Ordner beschreibbar sind.</translation>
        </message>
        <message>
            <source>Your code page folder is incomplete, so Cartela cannot start.
It needs both the relations file relations.ini and the tables store tables.db. Put back the missing file, or move the folder away so that Cartela makes a new one, then start Cartela again.</source>
            <comment>string 529</comment>
            <extracomment>IDS_PERSONAL_FOLDER_INCOMPLETE</extracomment>
            <translation>Ihr Codepage-Ordner ist unvollständig; Cartela kann daher nicht starten.
Er braucht sowohl die Beziehungsdatei relations.ini als auch den Tabellenspeicher tables.db. Legen Sie die fehlende Datei zurück, oder verschieben Sie den Ordner, damit Cartela einen neuen anlegt, und starten Sie Cartela erneut.</translation>
        </message>
        <message>
            <source>Cartela could not set up your own copy of its code pages, so it cannot start.
Nothing was left half made. See the path and reason given: make the folder writable or free some space, or reinstall Cartela when one of its own files is missing, then start Cartela again.</source>
            <comment>string 530</comment>
            <extracomment>IDS_FIRST_START_FAILED</extracomment>
            <translation>Cartela konnte Ihre eigene Kopie seiner Codepages nicht einrichten und kann daher nicht starten.
Es wurde nichts halb angelegt. Beachten Sie den angegebenen Pfad und Grund: Machen Sie den Ordner beschreibbar oder schaffen Sie Platz, oder installieren Sie Cartela neu, wenn eine seiner eigenen Dateien fehlt, und starten Sie Cartela erneut.</translation>
        </message>
        <message>
            <source>Import Tables</source>
            <comment>string 531</comment>
            <extracomment>IDS_IMPORT_TITLE</extracomment>
            <translation>Tabellen importieren</translation>
        </message>
        <message>
            <source>Export Tables</source>
            <comment>string 532</comment>
            <extracomment>IDS_EXPORT_TITLE</extracomment>
            <translation>Tabellen exportieren</translation>
        </message>
        <message>
            <source>Replace both tables of the open code page with those of the file?
The code page is then changed; Save stores it.</source>
            <comment>string 533</comment>
            <extracomment>IDS_IMPORT_CONFIRM</extracomment>
            <translation>Beide Tabellen der geöffneten Codepage durch die der Datei ersetzen?
Die Codepage gilt danach als geändert; „Speichern“ sichert sie.</translation>
        </message>
        <message>
            <source>%1 of the 512 entries change (file %2).</source>
            <comment>string 534</comment>
            <extracomment>IDS_IMPORT_CHANGES</extracomment>
            <translation>%1 der 512 Einträge ändern sich (Datei %2).</translation>
        </message>
        <message>
            <source>The file could not be imported. The tables of the open code page are unchanged.</source>
            <comment>string 535</comment>
            <extracomment>IDS_IMPORT_FAILED</extracomment>
            <translation>Die Datei konnte nicht importiert werden. Die Tabellen der geöffneten Codepage sind unverändert.</translation>
        </message>
        <message>
            <source>The tables could not be exported. A file of that name is unchanged.</source>
            <comment>string 536</comment>
            <extracomment>IDS_EXPORT_FAILED</extracomment>
            <translation>Die Tabellen konnten nicht exportiert werden. Eine Datei dieses Namens ist unverändert.</translation>
        </message>
        <message>
            <source>Hex table text (*.ttbl)</source>
            <comment>string 537</comment>
            <extracomment>IDS_FILTER_HEX_TEXT</extracomment>
            <translation>Hex-Tabellentext (*.ttbl)</translation>
        </message>
        <message>
            <source>ICU code page source (*.ucm)</source>
            <comment>string 538</comment>
            <extracomment>IDS_FILTER_UCM</extracomment>
            <translation>ICU-Codepage-Quelle (*.ucm)</translation>
        </message>
        <message>
            <source>Binary table pair (*.bin)</source>
            <comment>string 539</comment>
            <extracomment>IDS_FILTER_BINARY</extracomment>
            <translation>Binäres Tabellenpaar (*.bin)</translation>
        </message>
        <message>
            <source>C source (*.h *.c)</source>
            <comment>string 540</comment>
            <extracomment>IDS_FILTER_C_SOURCE</extracomment>
            <translation>C-Quelltext (*.h *.c)</translation>
        </message>
        <message>
            <source>standard %1</source>
            <comment>string 541</comment>
            <extracomment>IDS_STATUS_STANDARD</extracomment>
            <translation>Standard %1</translation>
        </message>
        <message>
            <source>No standard definition: ICU has no EBCDIC converter %1</source>
            <comment>string 542</comment>
            <extracomment>IDS_NO_CONVERTER</extracomment>
            <translation>Keine Standarddefinition: ICU hat keinen EBCDIC-Konverter %1</translation>
        </message>
        <message>
            <source>No standard definition: ICU has no converter %1 for the base character set</source>
            <comment>string 543</comment>
            <extracomment>IDS_NO_BASE_CHAR_SET</extracomment>
            <translation>Keine Standarddefinition: ICU hat keinen Konverter %1 für den Basiszeichensatz</translation>
        </message>
        <message>
            <source>No reference: the code page %1 is not in the installation or has no stored tables</source>
            <comment>string 544</comment>
            <extracomment>IDS_NO_REFERENCE_PAIR</extracomment>
            <translation>Keine Referenz: Die Codepage %1 ist nicht in der Installation oder hat keine gespeicherten Tabellen</translation>
        </message>
        <message>
            <source>No standard definition: the code page has no code page number or base character set</source>
            <comment>string 545</comment>
            <extracomment>IDS_NO_CODE_PAGE_NUMBER</extracomment>
            <translation>Keine Standarddefinition: Die Codepage hat keine Codepage-Nummer oder keinen Basiszeichensatz</translation>
        </message>
        <message>
            <source>%1 entries differ from %2.</source>
            <comment>string 546</comment>
            <extracomment>IDS_DIFFERENCES_COUNT</extracomment>
            <translation>%1 Einträge weichen von %2 ab.</translation>
        </message>
        <message>
            <source>No entry differs from %1.</source>
            <comment>string 547</comment>
            <extracomment>IDS_NO_DIFFERENCES</extracomment>
            <translation>Kein Eintrag weicht von %1 ab.</translation>
        </message>
        <message>
            <source>Standard of the code page number (%1)</source>
            <comment>string 548</comment>
            <extracomment>IDS_REFERENCE_OF_NUMBER</extracomment>
            <translation>Standard der Codepage-Nummer (%1)</translation>
        </message>
        <message>
            <source>Code page %1</source>
            <comment>string 549</comment>
            <extracomment>IDS_REFERENCE_CODE_PAGE</extracomment>
            <translation>Codepage %1</translation>
        </message>
        <message>
            <source>Table</source>
            <comment>string 550</comment>
            <extracomment>IDS_HEADING_TABLE</extracomment>
            <translation>Tabelle</translation>
        </message>
        <message>
            <source>Code</source>
            <comment>string 551</comment>
            <extracomment>IDS_HEADING_CODE</extracomment>
            <translation>Code</translation>
        </message>
        <message>
            <source>Entry</source>
            <comment>string 552</comment>
            <extracomment>IDS_HEADING_ENTRY</extracomment>
            <translation>Eintrag</translation>
        </message>
        <message>
            <source>Standard</source>
            <comment>string 553</comment>
            <extracomment>IDS_HEADING_STANDARD</extracomment>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Characters</source>
            <comment>string 554</comment>
            <extracomment>IDS_HEADING_CHARACTERS</extracomment>
            <translation>Zeichen</translation>
        </message>
        <message>
            <source>Choose a standard definition from the list, or type part of its number or language to find it.</source>
            <comment>string 555</comment>
            <extracomment>IDS_NO_STANDARD_CHOSEN</extracomment>
            <translation>Wählen Sie eine Standarddefinition aus der Liste, oder geben Sie einen Teil ihrer Nummer oder Sprache ein, um sie zu finden.</translation>
        </message>
        <message>
            <source>Standard (%1): %2</source>
            <comment>string 556</comment>
            <extracomment>IDS_TIP_STANDARD</extracomment>
            <translation>Standard (%1): %2</translation>
        </message>
        <message>
            <source>The standard definition could not be built from ICU for this base character set, so no code page was created. Choose another base character set.</source>
            <comment>string 557</comment>
            <extracomment>IDS_STANDARD_UNAVAILABLE</extracomment>
            <translation>Die Standarddefinition für diesen Basiszeichensatz konnte nicht aus ICU erstellt werden; es wurde daher keine Codepage angelegt. Wählen Sie einen anderen Basiszeichensatz.</translation>
        </message>
        <message>
            <source>This is the last code page of the installation, so it cannot be deleted.
Create another code page first if this one is to go.</source>
            <comment>string 558</comment>
            <extracomment>IDS_LAST_CODE_PAGE</extracomment>
            <translation>Dies ist die letzte Codepage der Installation und kann daher nicht gelöscht werden.
Legen Sie zuerst eine andere Codepage an, wenn diese entfallen soll.</translation>
        </message>
        <message>
            <source>A value is one or two hexadecimal digits: 0 to 9 and A to F.</source>
            <comment>string 559</comment>
            <extracomment>IDS_HEX_DIGITS_ONLY</extracomment>
            <translation>Ein Wert besteht aus einer oder zwei Hexadezimalziffern: 0 bis 9 und A bis F.</translation>
        </message>
        <message>
            <source>Saved the tables of %1.</source>
            <comment>string 560</comment>
            <extracomment>IDS_TABLES_SAVED</extracomment>
            <translation>Die Tabellen von %1 wurden gespeichert.</translation>
        </message>
        <message>
            <source>The name is too long to be stored: a name has at most 240 characters.
Type a shorter name.</source>
            <comment>string 561</comment>
            <extracomment>IDS_NAME_TOO_LONG</extracomment>
            <translation>Der Name ist zu lang zum Speichern: Ein Name hat höchstens 240 Zeichen.
Geben Sie einen kürzeren Namen ein.</translation>
        </message>
        <message>
            <source>The host code page number and the base character set are whole numbers made of the digits 0 to 9, for example 37 and 819.
Choose one from the list or type one.</source>
            <comment>string 562</comment>
            <extracomment>IDS_NUMBER_EXPECTED</extracomment>
            <translation>Die Host-Codepage-Nummer und der Basiszeichensatz sind ganze Zahlen aus den Ziffern 0 bis 9, zum Beispiel 37 und 819.
Wählen Sie einen Wert aus der Liste oder geben Sie ihn ein.</translation>
        </message>
        <message>
            <source>Every code of this table comes back to itself through the other table: there is nothing to repair.</source>
            <comment>string 563</comment>
            <extracomment>IDS_NO_ROUND_TRIP_FAULTS</extracomment>
            <translation>Jeder Code dieser Tabelle kommt über die andere Tabelle zu sich selbst zurück: Es gibt nichts zu reparieren.</translation>
        </message>
        <message>
            <source>OK</source>
            <comment>string 564</comment>
            <extracomment>IDS_BUTTON_OK</extracomment>
            <translation>OK</translation>
        </message>
        <message>
            <source>&amp;Yes</source>
            <comment>string 565</comment>
            <extracomment>IDS_BUTTON_YES</extracomment>
            <translation>&amp;Ja</translation>
        </message>
        <message>
            <source>&amp;No</source>
            <comment>string 566</comment>
            <extracomment>IDS_BUTTON_NO</extracomment>
            <translation>&amp;Nein</translation>
        </message>
        <message>
            <source>Cancel</source>
            <comment>string 567</comment>
            <extracomment>IDS_BUTTON_CANCEL</extracomment>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>&amp;Undo %1</source>
            <comment>string 568</comment>
            <extracomment>IDS_UNDO_NAMED</extracomment>
            <translation>&amp;Rückgängig: %1</translation>
        </message>
        <message>
            <source>&amp;Redo %1</source>
            <comment>string 569</comment>
            <extracomment>IDS_REDO_NAMED</extracomment>
            <translation>Wieder&amp;herstellen: %1</translation>
        </message>
        <message>
            <source>Entry %1</source>
            <comment>string 570</comment>
            <extracomment>IDS_EDIT_ENTRY</extracomment>
            <translation>Eintrag %1</translation>
        </message>
        <message>
            <source>Pair Repair</source>
            <comment>string 571</comment>
            <extracomment>IDS_EDIT_PAIR_REPAIR</extracomment>
            <translation>Paarreparatur</translation>
        </message>
        <message>
            <source>Apply Standard</source>
            <comment>string 572</comment>
            <extracomment>IDS_EDIT_APPLY_REFERENCE</extracomment>
            <translation>Standard anwenden</translation>
        </message>
        <message>
            <source>Import</source>
            <comment>string 573</comment>
            <extracomment>IDS_EDIT_IMPORT</extracomment>
            <translation>Import</translation>
        </message>
        <message>
            <source>Paste Table</source>
            <comment>string 574</comment>
            <extracomment>IDS_EDIT_PASTE_TABLE</extracomment>
            <translation>Tabelle einfügen</translation>
        </message>
        <message>
            <source>Find</source>
            <comment>string 575</comment>
            <extracomment>IDS_FIND_TITLE</extracomment>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Find the entries that are this hex value (00 to FF) or stand for this character.
One digit 0-9 or letter A-F is looked for both ways;
'A' in quotes or U+0041 finds only the character, 0A only the value:</source>
            <comment>string 576</comment>
            <extracomment>IDS_FIND_PROMPT</extracomment>
            <translation>Die Einträge suchen, die diesen Hexwert (00 bis FF) haben oder für dieses Zeichen stehen.
Eine Ziffer 0-9 oder ein Buchstabe A-F wird auf beide Arten gesucht;
'A' in Anführungszeichen oder U+0041 findet nur das Zeichen, 0A nur den Wert:</translation>
        </message>
        <message>
            <source>%1 of %2</source>
            <comment>string 577</comment>
            <extracomment>IDS_FIND_POSITION</extracomment>
            <translation>%1 von %2</translation>
        </message>
        <message>
            <source>%1 not found in the table shown.</source>
            <comment>string 578</comment>
            <extracomment>IDS_FIND_NOT_FOUND</extracomment>
            <translation>%1 in der angezeigten Tabelle nicht gefunden.</translation>
        </message>
        <message>
            <source>%1 is neither a hex value (00 to FF) nor one character or U+XXXX.</source>
            <comment>string 579</comment>
            <extracomment>IDS_FIND_NOT_UNDERSTOOD</extracomment>
            <translation>%1 ist weder ein Hexwert (00 bis FF) noch ein einzelnes Zeichen oder U+XXXX.</translation>
        </message>
        <message>
            <source>The table was not pasted; the clipboard must hold 256 hex bytes, 16 lines of 16 as Copy Table writes them. Nothing was changed.</source>
            <comment>string 580</comment>
            <extracomment>IDS_PASTE_TABLE_FAILED</extracomment>
            <translation>Die Tabelle wurde nicht eingefügt; die Zwischenablage muss 256 Hex-Bytes enthalten, 16 Zeilen zu 16, wie „Tabelle kopieren“ sie schreibt. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The relations file cannot be read, so Cartela cannot run.
Check that the registry value XltRelations under Software\Tavex\Orrin names the relations file itself, not a folder or another kind of file.</source>
            <comment>string 581</comment>
            <extracomment>IDS_RELATIONS_UNREADABLE</extracomment>
            <translation>Die Beziehungsdatei kann nicht gelesen werden; Cartela kann daher nicht laufen.
Prüfen Sie, ob der Registrierungswert XltRelations unter Software\Tavex\Orrin die Beziehungsdatei selbst nennt und nicht einen Ordner oder eine andere Art von Datei.</translation>
        </message>
        <message>
            <source>The tables store cannot be read, so no code page can be opened.
Check that the registry value XltTables under Software\Tavex\Orrin names the tables store itself, and that the store is whole.</source>
            <comment>string 582</comment>
            <extracomment>IDS_TABLES_UNREADABLE</extracomment>
            <translation>Der Tabellenspeicher kann nicht gelesen werden; es kann daher keine Codepage geöffnet werden.
Prüfen Sie, ob der Registrierungswert XltTables unter Software\Tavex\Orrin den Tabellenspeicher selbst nennt und ob der Speicher unbeschädigt ist.</translation>
        </message>
        <message>
            <source>Cartela cannot make sure that only one copy of it runs: it found no folder for its channel that only you can use, so this copy starts without that check.
Set XDG_RUNTIME_DIR to a folder that only you can use to have it again.</source>
            <comment>string 583</comment>
            <extracomment>IDS_INSTANCE_FOLDER_UNSAFE</extracomment>
            <translation>Cartela kann nicht sicherstellen, dass nur eine Kopie läuft: Es fand keinen Ordner für seinen Kanal, den nur Sie benutzen können; diese Kopie startet daher ohne diese Prüfung.
Setzen Sie XDG_RUNTIME_DIR auf einen Ordner, den nur Sie benutzen können, damit die Prüfung wieder greift.</translation>
        </message>
        <message>
            <source>The stored tables of this code page are damaged, so it was not opened. Nothing was changed.</source>
            <comment>string 584</comment>
            <extracomment>IDS_PAIR_DAMAGED</extracomment>
            <translation>Die gespeicherten Tabellen dieser Codepage sind beschädigt; sie wurde daher nicht geöffnet. Es wurde nichts geändert.</translation>
        </message>
        <message>
            <source>The installation is in use by another program, which did not finish in time. Nothing was changed; please try again in a moment.</source>
            <comment>string 585</comment>
            <extracomment>IDS_INSTALLATION_IN_USE</extracomment>
            <translation>Die Installation wird von einem anderen Programm benutzt, das nicht rechtzeitig fertig wurde. Es wurde nichts geändert; versuchen Sie es bitte gleich noch einmal.</translation>
        </message>
        <message>
            <source>The open code page was deleted by another program, so its tables were not saved.</source>
            <comment>string 586</comment>
            <extracomment>IDS_CODE_PAGE_GONE</extracomment>
            <translation>Die geöffnete Codepage wurde von einem anderen Programm gelöscht; ihre Tabellen wurden daher nicht gespeichert.</translation>
        </message>
        <message>
            <source>The name holds a control character, such as a line break or a tab, which the relations file cannot keep in a name.
Type the name on one line, with letters, digits, blanks and punctuation only.</source>
            <comment>string 587</comment>
            <extracomment>IDS_NAME_CONTROL_CHARACTER</extracomment>
            <translation>Der Name enthält ein Steuerzeichen, etwa einen Zeilenumbruch oder einen Tabulator, das die Beziehungsdatei in einem Namen nicht halten kann.
Geben Sie den Namen in einer Zeile ein, nur mit Buchstaben, Ziffern, Leerzeichen und Satzzeichen.</translation>
        </message>
        <message>
            <source>The relations file has entries past the last code page it lists, so no code page was created: the new one would take the number of one of them. Nothing was changed.
Number the [CodePage.N] sections and the keys of [CodePage] from 1 without gaps, then create the code page again.</source>
            <comment>string 588</comment>
            <extracomment>IDS_RELATIONS_NUMBERING_GAP</extracomment>
            <translation>Die Beziehungsdatei hat Einträge hinter der letzten Codepage, die sie aufführt; es wurde daher keine Codepage angelegt, denn die neue bekäme die Nummer eines dieser Einträge. Es wurde nichts geändert.
Nummerieren Sie die Abschnitte [CodePage.N] und die Schlüssel von [CodePage] lückenlos ab 1 und legen Sie die Codepage dann erneut an.</translation>
        </message>
        <message>
            <source>Another program changed the stored tables of this code page since you opened them.
Yes: overwrite them with your tables.
No: load the other program's tables; you can first export yours to a file.
Cancel: go on editing; nothing is saved.</source>
            <comment>string 589</comment>
            <extracomment>IDS_STORED_TABLES_CHANGED</extracomment>
            <translation>Ein anderes Programm hat die gespeicherten Tabellen dieser Codepage geändert, seit Sie sie geöffnet haben.
Ja: sie mit Ihren Tabellen überschreiben.
Nein: die Tabellen des anderen Programms laden; Ihre können Sie vorher in eine Datei exportieren.
Abbrechen: weiter bearbeiten; es wird nichts gespeichert.</translation>
        </message>
        <message>
            <source>The installation's lock file cannot be used, so nothing was changed: without it another program could change the installation at the same moment.
Remove what is in its place, or ask whoever may change the installation to do so, then try again.</source>
            <comment>string 590</comment>
            <extracomment>IDS_INSTALLATION_LOCK_UNUSABLE</extracomment>
            <translation>Die Sperrdatei der Installation kann nicht benutzt werden; es wurde daher nichts geändert, denn ohne sie könnte ein anderes Programm die Installation im selben Moment ändern.
Entfernen Sie, was an ihrer Stelle liegt, oder bitten Sie die Person, die die Installation ändern darf, darum, und versuchen Sie es dann erneut.</translation>
        </message>
        <message>
            <source>A path set in the registry is too long, so Cartela cannot run.
Cartela takes paths of at most 259 characters. Move the file to a shorter path and set the registry value to that path, then start Cartela again.</source>
            <comment>string 591</comment>
            <extracomment>IDS_SETTING_PATH_TOO_LONG</extracomment>
            <translation>Ein in der Registrierung gesetzter Pfad ist zu lang; Cartela kann daher nicht laufen.
Cartela nimmt Pfade mit höchstens 259 Zeichen. Verschieben Sie die Datei an einen kürzeren Pfad, setzen Sie den Registrierungswert auf diesen Pfad und starten Sie Cartela erneut.</translation>
        </message>
        <message>
            <source>The code page was not deleted: the relations file could not be written. The relations file and the tables store were left as they were; check that the file and its folder are writable, then delete the code page again.</source>
            <comment>string 592</comment>
            <extracomment>IDS_DELETE_NOT_WRITTEN</extracomment>
            <translation>Die Codepage wurde nicht gelöscht: Die Beziehungsdatei konnte nicht geschrieben werden. Beziehungsdatei und Tabellenspeicher blieben unverändert; prüfen Sie, ob die Datei und ihr Ordner beschreibbar sind, und löschen Sie die Codepage dann erneut.</translation>
        </message>
        <message>
            <source>%1 entries of the file's tables do not translate back to their code; the round-trip check lists them.</source>
            <comment>string 600</comment>
            <extracomment>IDS_IMPORT_ONE_WAY</extracomment>
            <translation>%1 Einträge der Tabellen der Datei führen nicht zu ihrem Code zurück; die Rundreiseprüfung listet sie auf.</translation>
        </message>
        <message>
            <source>glibc character map (*.gz *.charmap *)</source>
            <comment>string 601</comment>
            <extracomment>IDS_FILTER_CHARMAP</extracomment>
            <translation>glibc-Zeichentabelle (*.gz *.charmap *)</translation>
        </message>
        <message>
            <source>The host code page number is out of range: it must be from 1 to 65535. No code page was created.
Choose or type a number in that range, then create the code page again.</source>
            <comment>string 650</comment>
            <extracomment>IDS_CODE_PAGE_NUMBER_RANGE</extracomment>
            <translation>Die Host-Codepage-Nummer liegt außerhalb des Bereichs: Sie muss zwischen 1 und 65535 liegen. Es wurde keine Codepage angelegt.
Wählen Sie eine Nummer in diesem Bereich oder geben Sie sie ein und legen Sie die Codepage dann erneut an.</translation>
        </message>
        <message>
            <source>Standard of the code page (%1)</source>
            <comment>string 651</comment>
            <extracomment>IDS_REFERENCE_OWN</extracomment>
            <translation>Standard der Codepage (%1)</translation>
        </message>
        <message>
            <source>Another program deleted the code page that was open here. Cartela goes on with another code page.</source>
            <comment>string 652</comment>
            <extracomment>IDS_OPEN_CODE_PAGE_DELETED</extracomment>
            <translation>Ein anderes Programm hat die hier geöffnete Codepage gelöscht. Cartela arbeitet mit einer anderen Codepage weiter.</translation>
        </message>
        <message>
            <source>Another program deleted the code page that was open here, and your changes to its tables are not saved.
Yes: create the code page again from these tables.
No: give the changes up.
Cancel: export the tables to a file instead.</source>
            <comment>string 653</comment>
            <extracomment>IDS_KEEP_DELETED_TABLES</extracomment>
            <translation>Ein anderes Programm hat die hier geöffnete Codepage gelöscht, und Ihre Änderungen an ihren Tabellen sind nicht gesichert.
Ja: Die Codepage aus diesen Tabellen neu anlegen.
Nein: Die Änderungen verwerfen.
Abbrechen: Die Tabellen stattdessen in eine Datei exportieren.</translation>
        </message>
        <message>
            <source>%1 goes back to %2: the pair is repaired.</source>
            <comment>string 654</comment>
            <extracomment>IDS_PAIR_COMES_BACK</extracomment>
            <translation>%1 wird wieder zu %2: Das Paar ist repariert.</translation>
        </message>
        <message>
            <source>%1 goes back to %2, not to %3: the pair stays broken.</source>
            <comment>string 655</comment>
            <extracomment>IDS_PAIR_STAYS_BROKEN</extracomment>
            <translation>%1 wird wieder zu %2, nicht zu %3: Das Paar bleibt fehlerhaft.</translation>
        </message>
        <message>
            <source>Code %1 also has %2; it will no longer come back.</source>
            <comment>string 656</comment>
            <extracomment>IDS_PAIR_BREAKS_OTHER</extracomment>
            <translation>Code %1 hat ebenfalls %2; er kommt dann nicht mehr zurück.</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <comment>string 657</comment>
            <extracomment>IDS_FIND_POSITION_READING</extracomment>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>the value %1</source>
            <comment>string 658</comment>
            <extracomment>IDS_FIND_AS_VALUE</extracomment>
            <translation>der Wert %1</translation>
        </message>
        <message>
            <source>the character %1</source>
            <comment>string 659</comment>
            <extracomment>IDS_FIND_AS_CHARACTER</extracomment>
            <translation>das Zeichen %1</translation>
        </message>
        <message>
            <source>%1 or %2</source>
            <comment>string 660</comment>
            <extracomment>IDS_FIND_EITHER</extracomment>
            <translation>%1 oder %2</translation>
        </message>
        <message>
            <source>Every character comes back as it went in (%1 in all).</source>
            <comment>string 630</comment>
            <extracomment>IDS_TRIAL_TEXT_BACK</extracomment>
            <translation>Jedes Zeichen kommt unverändert zurück (%1 insgesamt).</translation>
        </message>
        <message>
            <source>Characters that do not come back as they went in (marked), %1 of %2: %3</source>
            <comment>string 631</comment>
            <extracomment>IDS_TRIAL_TEXT_NOT_BACK</extracomment>
            <translation>Zeichen, die nicht unverändert zurückkommen (markiert), %1 von %2: %3</translation>
        </message>
        <message>
            <source>Not in the base character set %1, so without an EBCDIC byte (grey, dotted): %2</source>
            <comment>string 632</comment>
            <extracomment>IDS_TRIAL_OUTSIDE_BASE</extracomment>
            <translation>Nicht im Basiszeichensatz %1, daher ohne EBCDIC-Byte (grau, gepunktet): %2</translation>
        </message>
        <message>
            <source>Every byte comes back as it went in (%1 in all).</source>
            <comment>string 633</comment>
            <extracomment>IDS_TRIAL_BYTES_BACK</extracomment>
            <translation>Jedes Byte kommt unverändert zurück (%1 insgesamt).</translation>
        </message>
        <message>
            <source>Bytes that do not come back as they went in (marked), %1 of %2: %3</source>
            <comment>string 634</comment>
            <extracomment>IDS_TRIAL_BYTES_NOT_BACK</extracomment>
            <translation>Bytes, die nicht unverändert zurückkommen (markiert), %1 von %2: %3</translation>
        </message>
        <message>
            <source>The standard %1 gives the same.</source>
            <comment>string 635</comment>
            <extracomment>IDS_TRIAL_STANDARD_SAME</extracomment>
            <translation>Der Standard %1 ergibt dasselbe.</translation>
        </message>
        <message>
            <source>Different from the standard %1 (marked on its side): %2</source>
            <comment>string 636</comment>
            <extracomment>IDS_TRIAL_STANDARD_DIFFERS</extracomment>
            <translation>Abweichend vom Standard %1 (auf seiner Seite markiert): %2</translation>
        </message>
        <message>
            <source>&amp;EBCDIC bytes, from the ANSI to EBCDIC table:</source>
            <comment>string 637</comment>
            <extracomment>IDS_TRIAL_LABEL_EBCDIC</extracomment>
            <translation>&amp;EBCDIC-Bytes, aus der Tabelle ANSI nach EBCDIC:</translation>
        </message>
        <message>
            <source>Text &amp;back, from the EBCDIC to ANSI table:</source>
            <comment>string 638</comment>
            <extracomment>IDS_TRIAL_LABEL_TEXT_BACK</extracomment>
            <translation>&amp;Zurück als Text, aus der Tabelle EBCDIC nach ANSI:</translation>
        </message>
        <message>
            <source>T&amp;ext, from the EBCDIC to ANSI table:</source>
            <comment>string 639</comment>
            <extracomment>IDS_TRIAL_LABEL_TEXT</extracomment>
            <translation>T&amp;ext, aus der Tabelle EBCDIC nach ANSI:</translation>
        </message>
        <message>
            <source>Bytes &amp;back, from the ANSI to EBCDIC table:</source>
            <comment>string 640</comment>
            <extracomment>IDS_TRIAL_LABEL_BYTES_BACK</extracomment>
            <translation>&amp;Zurück als Bytes, aus der Tabelle ANSI nach EBCDIC:</translation>
        </message>
        <message>
            <source>The standard %1 makes:</source>
            <comment>string 641</comment>
            <extracomment>IDS_TRIAL_STANDARD_HEADING</extracomment>
            <translation>Der Standard %1 ergibt:</translation>
        </message>
        <message>
            <source>Host bytes, line %2, column %3: '%1' is not a hex digit. Write each byte as two hex digits (0-9, A-F); blanks and line ends may stand between them.</source>
            <comment>string 642</comment>
            <extracomment>IDS_TRIAL_BAD_HEX</extracomment>
            <translation>Host-Bytes, Zeile %2, Spalte %3: '%1' ist keine Hexziffer. Schreiben Sie jedes Byte als zwei Hexziffern (0-9, A-F); Leerzeichen und Zeilenenden dürfen dazwischen stehen.</translation>
        </message>
        <message>
            <source>%1 cannot be read: %2. The input was left as it was.</source>
            <comment>string 643</comment>
            <extracomment>IDS_TRIAL_FILE_UNREADABLE</extracomment>
            <translation>%1 kann nicht gelesen werden: %2. Die Eingabe blieb unverändert.</translation>
        </message>
        <message>
            <source>%1 is not UTF-8 text: the byte at offset %2 does not belong to a UTF-8 character. The input was left as it was; open the file as host bytes, or save it as UTF-8 first.</source>
            <comment>string 644</comment>
            <extracomment>IDS_TRIAL_FILE_NOT_UTF8</extracomment>
            <translation>%1 ist kein UTF-8-Text: Das Byte an Position %2 gehört zu keinem UTF-8-Zeichen. Die Eingabe blieb unverändert; öffnen Sie die Datei als Host-Bytes oder speichern Sie sie zuerst als UTF-8.</translation>
        </message>
        <message>
            <source>%1 is larger than %2 KiB, more than the panel shows. The input was left as it was; convert large files with cartela-tool convert.</source>
            <comment>string 645</comment>
            <extracomment>IDS_TRIAL_FILE_TOO_LARGE</extracomment>
            <translation>%1 ist größer als %2 KiB, mehr als das Fenster zeigt. Die Eingabe blieb unverändert; wandeln Sie große Dateien mit cartela-tool convert um.</translation>
        </message>
        <message>
            <source>The bytes were not saved to %1: %2. The file was left as it was.</source>
            <comment>string 646</comment>
            <extracomment>IDS_TRIAL_SAVE_FAILED</extracomment>
            <translation>Die Bytes wurden nicht in %1 gespeichert: %2. Die Datei blieb unverändert.</translation>
        </message>
        <message>
            <source>%1 bytes saved to %2.</source>
            <comment>string 647</comment>
            <extracomment>IDS_TRIAL_SAVED</extracomment>
            <translation>%1 Bytes in %2 gespeichert.</translation>
        </message>
        <message>
            <source>Host bytes, line %1, column %2: this hex digit has no second digit to make a byte. Write each byte as two hex digits.</source>
            <comment>string 648</comment>
            <extracomment>IDS_TRIAL_HALF_BYTE</extracomment>
            <translation>Host-Bytes, Zeile %1, Spalte %2: Zu dieser Hexziffer fehlt die zweite Ziffer eines Bytes. Schreiben Sie jedes Byte als zwei Hexziffern.</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <comment>string 700</comment>
            <extracomment>IDS_CHART_HEADING</extracomment>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>Host code page %1, base character set %2, printed %3</source>
            <comment>string 701</comment>
            <extracomment>IDS_CHART_DETAILS</extracomment>
            <translation>Host-Codepage %1, Basiszeichensatz %2, gedruckt am %3</translation>
        </message>
        <message>
            <source>%1 entries differ from the standard %2. They are framed, marked with a corner triangle and show the standard's entry after ≠.</source>
            <comment>string 702</comment>
            <extracomment>IDS_CHART_DIFFERENCES</extracomment>
            <translation>%1 Einträge weichen vom Standard %2 ab. Sie sind umrahmt, mit einem Eckdreieck markiert und zeigen hinter ≠ den Eintrag des Standards.</translation>
        </message>
        <message>
            <source>%1 entry differs from the standard %2. It is framed, marked with a corner triangle and shows the standard's entry after ≠.</source>
            <comment>string 703</comment>
            <extracomment>IDS_CHART_ONE_DIFFERENCE</extracomment>
            <translation>%1 Eintrag weicht vom Standard %2 ab. Er ist umrahmt, mit einem Eckdreieck markiert und zeigt hinter ≠ den Eintrag des Standards.</translation>
        </message>
        <message>
            <source>Every entry is that of the standard %1.</source>
            <comment>string 704</comment>
            <extracomment>IDS_CHART_NO_DIFFERENCES</extracomment>
            <translation>Jeder Eintrag ist der des Standards %1.</translation>
        </message>
        <message>
            <source>Differences from the standard are not marked: there is no standard definition for %1.</source>
            <comment>string 705</comment>
            <extracomment>IDS_CHART_NO_STANDARD</extracomment>
            <translation>Abweichungen vom Standard sind nicht markiert: Für %1 gibt es keine Standarddefinition.</translation>
        </message>
        <message>
            <source>Export Code Chart</source>
            <comment>string 706</comment>
            <extracomment>IDS_CHART_EXPORT_TITLE</extracomment>
            <translation>Codetafel exportieren</translation>
        </message>
        <message>
            <source>PDF document (*.pdf)</source>
            <comment>string 707</comment>
            <extracomment>IDS_FILTER_PDF</extracomment>
            <translation>PDF-Dokument (*.pdf)</translation>
        </message>
        <message>
            <source>SVG drawing (*.svg)</source>
            <comment>string 708</comment>
            <extracomment>IDS_FILTER_SVG</extracomment>
            <translation>SVG-Grafik (*.svg)</translation>
        </message>
        <message>
            <source>The code chart could not be written, for the reason below. A file of that name is unchanged.</source>
            <comment>string 709</comment>
            <extracomment>IDS_CHART_EXPORT_FAILED</extracomment>
            <translation>Die Codetafel konnte aus dem unten genannten Grund nicht geschrieben werden. Eine Datei dieses Namens ist unverändert.</translation>
        </message>
        <message>
            <source>Code chart written to %1</source>
            <comment>string 710</comment>
            <extracomment>IDS_CHART_EXPORTED</extracomment>
            <translation>Codetafel in %1 geschrieben</translation>
        </message>
        <message>
            <source>Code chart sent to %1</source>
            <comment>string 711</comment>
            <extracomment>IDS_CHART_PRINTED</extracomment>
            <translation>Codetafel an %1 gesendet</translation>
        </message>
        <message>
            <source>Running with Qt %1, ICU %2 and SQLite %3</source>
            <comment>string 712</comment>
            <extracomment>IDS_ABOUT_VERSIONS</extracomment>
            <translation>Läuft mit Qt %1, ICU %2 und SQLite %3</translation>
        </message>
        <message>
            <source>Licence: the terms under which Cartela is distributed will be given here. Until then, ask its authors before passing it on.</source>
            <comment>string 713</comment>
            <extracomment>IDS_ABOUT_LICENCE</extracomment>
            <translation>Lizenz: Die Bedingungen, unter denen Cartela weitergegeben wird, werden hier genannt. Bis dahin fragen Sie bitte seine Autoren, bevor Sie es weitergeben.</translation>
        </message>
        <message>
            <source>The user's manual is not installed where Cartela looks for it. Reinstall Cartela, or read the manual page with &quot;man cartela&quot;.</source>
            <comment>string 714</comment>
            <extracomment>IDS_HELP_MISSING</extracomment>
            <translation>Das Benutzerhandbuch ist nicht dort installiert, wo Cartela es sucht. Installieren Sie Cartela neu oder lesen Sie die Handbuchseite mit &quot;man cartela&quot;.</translation>
        </message>
        <message>
            <source>The code chart could not be printed: the printer could not be started. Check that it is connected and on, or print to a PDF file.</source>
            <comment>string 715</comment>
            <extracomment>IDS_PRINT_FAILED</extracomment>
            <translation>Die Codetafel konnte nicht gedruckt werden: Der Drucker ließ sich nicht starten. Prüfen Sie, ob er angeschlossen und eingeschaltet ist, oder drucken Sie in eine PDF-Datei.</translation>
        </message>
        <message>
            <source>The user's manual could not be shown: no web browser is set up for this desktop. Open the file named below in a web browser.</source>
            <comment>string 716</comment>
            <extracomment>IDS_HELP_NOT_OPENED</extracomment>
            <translation>Das Benutzerhandbuch konnte nicht angezeigt werden: Für diese Arbeitsumgebung ist kein Webbrowser eingerichtet. Öffnen Sie die unten genannte Datei in einem Webbrowser.</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <comment>string 717</comment>
            <extracomment>IDS_HELP_BUTTON</extracomment>
            <translation>&amp;Hilfe</translation>
        </message>
        <message>
            <source>Printing is not installed with this copy of Cartela, so the chart was not printed. Reinstall Cartela, or use File &gt; Export Code Chart and print the PDF file.</source>
            <comment>string 718</comment>
            <extracomment>IDS_PRINTING_MISSING</extracomment>
            <translation>Drucken ist mit dieser Cartela-Installation nicht installiert, daher wurde die Tafel nicht gedruckt. Installieren Sie Cartela neu oder verwenden Sie Datei &gt; Codetafel exportieren und drucken Sie die PDF-Datei.</translation>
        </message>
        <message>
            <source>The language library %1 for the language %2 could not be loaded, so Cartela shows its texts in English.
Install that library, or set the registry value Language under Software\Tavex\Orrin to an installed language, such as ENG or DEU.</source>
            <comment>string 720</comment>
            <extracomment>IDS_LANGUAGE_LIBRARY_MISSING</extracomment>
            <translation>Die Sprachbibliothek %1 für die Sprache %2 konnte nicht geladen werden; Cartela zeigt seine Texte daher auf Englisch.
Installieren Sie diese Bibliothek, oder setzen Sie den Registrierungswert Language unter Software\Tavex\Orrin auf eine installierte Sprache, etwa ENG oder DEU.</translation>
        </message>
        <message>
            <source>The host code page number must be a whole number from 1 to 65535. Nothing was changed; give a number in that range.</source>
            <comment>string 670</comment>
            <extracomment>IDS_NUMBER_OUT_OF_RANGE</extracomment>
            <translation>Die Host-Codepage-Nummer muss eine ganze Zahl von 1 bis 65535 sein. Es wurde nichts geändert; geben Sie eine Nummer in diesem Bereich an.</translation>
        </message>
        <message>
            <source>The base character set must be a whole number from 1 to 65535, such as 819 or 1252. Nothing was changed; give a number in that range.</source>
            <comment>string 671</comment>
            <extracomment>IDS_BASE_CHAR_SET_OUT_OF_RANGE</extracomment>
            <translation>Der Basiszeichensatz muss eine ganze Zahl von 1 bis 65535 sein, etwa 819 oder 1252. Es wurde nichts geändert; geben Sie eine Nummer in diesem Bereich an.</translation>
        </message>
        <message>
            <source>The standard definition names a code page that the installation does not list. Nothing was changed; choose a standard definition or a listed code page.</source>
            <comment>string 672</comment>
            <extracomment>IDS_REFERENCE_NOT_LISTED</extracomment>
            <translation>Die Standarddefinition nennt eine Codepage, die die Installation nicht aufführt. Es wurde nichts geändert; wählen Sie eine Standarddefinition oder eine aufgeführte Codepage.</translation>
        </message>
        <message>
            <source>A code page cannot be its own standard definition. Nothing was changed; choose another code page or a standard definition.</source>
            <comment>string 673</comment>
            <extracomment>IDS_REFERENCE_IS_ITSELF</extracomment>
            <translation>Eine Codepage kann nicht ihre eigene Standarddefinition sein. Es wurde nichts geändert; wählen Sie eine andere Codepage oder eine Standarddefinition.</translation>
        </message>
        <message>
            <source>By its number (%1)</source>
            <comment>string 674</comment>
            <extracomment>IDS_PROPERTIES_BY_NUMBER</extracomment>
            <translation>Nach ihrer Nummer (%1)</translation>
        </message>
        <message>
            <source>ANSI codes that stand for another character in base character set %1 than in %2: %3. The tables keep their values; the characters shown and the standard follow the base set.</source>
            <comment>string 675</comment>
            <extracomment>IDS_PROPERTIES_BASE_EFFECT</extracomment>
            <translation>ANSI-Codes, die im Basiszeichensatz %1 für ein anderes Zeichen stehen als in %2: %3. Die Tabellen behalten ihre Werte; die angezeigten Zeichen und der Standard folgen dem Basiszeichensatz.</translation>
        </message>
        <message>
            <source>Entries that differ from %1: %2 (before: %3).</source>
            <comment>string 676</comment>
            <extracomment>IDS_PROPERTIES_STANDARD_EFFECT</extracomment>
            <translation>Einträge, die von %1 abweichen: %2 (vorher: %3).</translation>
        </message>
        <message>
            <source>%1 cannot be made: %2. The cells show no characters and no differences with it.</source>
            <comment>string 677</comment>
            <extracomment>IDS_PROPERTIES_NO_STANDARD</extracomment>
            <translation>%1 kann nicht erstellt werden: %2. Die Zellen zeigen damit weder Zeichen noch Abweichungen.</translation>
        </message>
        <message>
            <source>Properties of %1</source>
            <comment>string 678</comment>
            <extracomment>IDS_EDIT_PROPERTIES</extracomment>
            <translation>Eigenschaften von %1</translation>
        </message>
        <message>
            <source>The characters stay as they are. Changes are written when the code page is saved.</source>
            <comment>string 679</comment>
            <extracomment>IDS_PROPERTIES_UNCHANGED</extracomment>
            <translation>Die Zeichen bleiben, wie sie sind. Die Änderungen werden beim Speichern der Codepage geschrieben.</translation>
        </message>
        <message>
            <source>%1 is open and is not listed: the open code page cannot be deleted. Open another code page first to delete it.</source>
            <comment>string 680</comment>
            <extracomment>IDS_DELETE_OPEN_NOTE</extracomment>
            <translation>%1 ist geöffnet und nicht aufgeführt: Die geöffnete Codepage kann nicht gelöscht werden. Öffnen Sie zuerst eine andere Codepage, um sie zu löschen.</translation>
        </message>
        <message>
            <source>1 entry differs from %1.</source>
            <comment>string 681</comment>
            <extracomment>IDS_DIFFERENCES_COUNT_ONE</extracomment>
            <translation>1 Eintrag weicht von %1 ab.</translation>
        </message>
        <message>
            <source>1 of the 512 entries changes (file %1).</source>
            <comment>string 682</comment>
            <extracomment>IDS_IMPORT_CHANGES_ONE</extracomment>
            <translation>1 der 512 Einträge ändert sich (Datei %1).</translation>
        </message>
        <message>
            <source>All table files (%1)</source>
            <comment>string 683</comment>
            <extracomment>IDS_FILTER_ALL_TABLE_FILES</extracomment>
            <translation>Alle Tabellendateien (%1)</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <comment>string 684</comment>
            <extracomment>IDS_FILTER_ALL_FILES</extracomment>
            <translation>Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Imported %1 into %2; saved with Save.</source>
            <comment>string 685</comment>
            <extracomment>IDS_TABLES_IMPORTED</extracomment>
            <translation>%1 in %2 importiert; mit Speichern sichern.</translation>
        </message>
        <message>
            <source>Exported the tables of %1 to %2.</source>
            <comment>string 686</comment>
            <extracomment>IDS_TABLES_EXPORTED</extracomment>
            <translation>Die Tabellen von %1 nach %2 exportiert.</translation>
        </message>
        <message>
            <source>Warning: base character set %2 has no place for characters of %1 (%4): %3. They become leftover codes.</source>
            <comment>string 687</comment>
            <extracomment>IDS_BASE_SET_LOSES</extracomment>
            <translation>Warnung: Der Basiszeichensatz %2 hat keinen Platz für Zeichen von %1 (%4): %3. Sie werden zu Restcodes.</translation>
        </message>
        <message>
            <source>Warning: base character set %2 has no place for characters of %1 (%4): %3. They become leftover codes; base character set %5 has them.</source>
            <comment>string 688</comment>
            <extracomment>IDS_BASE_SET_LOSES_TRY</extracomment>
            <translation>Warnung: Der Basiszeichensatz %2 hat keinen Platz für Zeichen von %1 (%4): %3. Sie werden zu Restcodes; der Basiszeichensatz %5 enthält sie.</translation>
        </message>
        <message>
            <source>CAP</source>
            <comment>string 0xE701</comment>
            <extracomment>ID_INDICATOR_CAPS</extracomment>
            <translation>UF</translation>
        </message>
        <message>
            <source>NUM</source>
            <comment>string 0xE702</comment>
            <extracomment>ID_INDICATOR_NUM</extracomment>
            <translation>NUM</translation>
        </message>
        <message>
            <source>SCRL</source>
            <comment>string 0xE703</comment>
            <extracomment>ID_INDICATOR_SCRL</extracomment>
            <translation>RF</translation>
        </message>
    </context>
    <context>
        <name>menu 128</name>
        <message>
            <source>&amp;File</source>
            <comment>submenu</comment>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>&amp;New Code Page...</source>
            <comment>command 57600</comment>
            <translation>&amp;Neue Codepage...</translation>
        </message>
        <message>
            <source>Create a new code page as a copy of an existing one</source>
            <comment>command 57600 status bar</comment>
            <translation>Eine neue Codepage als Kopie einer vorhandenen anlegen</translation>
        </message>
        <message>
            <source>&amp;Open Code Page...</source>
            <comment>command 57601</comment>
            <translation>Codepage ö&amp;ffnen...</translation>
        </message>
        <message>
            <source>Open another code page from the list of all code pages</source>
            <comment>command 57601 status bar</comment>
            <translation>Eine andere Codepage aus der Liste aller Codepages öffnen</translation>
        </message>
        <message>
            <source>&amp;Save</source>
            <comment>command 57603</comment>
            <translation>&amp;Speichern</translation>
        </message>
        <message>
            <source>Save the tables of the open code page to the tables store</source>
            <comment>command 57603 status bar</comment>
            <translation>Die Tabellen der Codepage im Tabellenspeicher sichern</translation>
        </message>
        <message>
            <source>&amp;Delete Code Page...</source>
            <comment>command 32777</comment>
            <translation>Codepage &amp;löschen...</translation>
        </message>
        <message>
            <source>Delete code pages other than the open one</source>
            <comment>command 32777 status bar</comment>
            <translation>Andere Codepages als die geöffnete löschen</translation>
        </message>
        <message>
            <source>&amp;Import Tables...</source>
            <comment>command 32796</comment>
            <translation>Tabellen &amp;importieren...</translation>
        </message>
        <message>
            <source>Replace the tables of the open code page with those of a table file</source>
            <comment>command 32796 status bar</comment>
            <translation>Die Tabellen der Codepage aus einer Tabellendatei übernehmen</translation>
        </message>
        <message>
            <source>Ex&amp;port Tables...</source>
            <comment>command 32797</comment>
            <translation>Tabellen &amp;exportieren...</translation>
        </message>
        <message>
            <source>Write the tables of the open code page to a table file</source>
            <comment>command 32797 status bar</comment>
            <translation>Die Tabellen der Codepage in eine Tabellendatei schreiben</translation>
        </message>
        <message>
            <source>Export Code C&amp;hart...</source>
            <comment>command 32831</comment>
            <translation>Codetafel e&amp;xportieren...</translation>
        </message>
        <message>
            <source>Write the shown table as a code chart to a PDF or SVG file</source>
            <comment>command 32831 status bar</comment>
            <translation>Tabelle als Codetafel in eine PDF- oder SVG-Datei schreiben</translation>
        </message>
        <message>
            <source>P&amp;rint...</source>
            <comment>command 32830</comment>
            <translation>&amp;Drucken...</translation>
        </message>
        <message>
            <source>Print the shown table as a code chart with its characters and differences</source>
            <comment>command 32830 status bar</comment>
            <translation>Tabelle als Codetafel mit Zeichen und Abweichungen drucken</translation>
        </message>
        <message>
            <source>Recent code page</source>
            <comment>command 57616</comment>
            <translation>Zuletzt benutzte Codepage</translation>
        </message>
        <message>
            <source>Open this recently used code page</source>
            <comment>command 57616 status bar</comment>
            <translation>Diese zuletzt benutzte Codepage öffnen</translation>
        </message>
        <message>
            <source>Recent code page</source>
            <comment>command 57617</comment>
            <translation>Zuletzt benutzte Codepage</translation>
        </message>
        <message>
            <source>Open this recently used code page</source>
            <comment>command 57617 status bar</comment>
            <translation>Diese zuletzt benutzte Codepage öffnen</translation>
        </message>
        <message>
            <source>Recent code page</source>
            <comment>command 57618</comment>
            <translation>Zuletzt benutzte Codepage</translation>
        </message>
        <message>
            <source>Open this recently used code page</source>
            <comment>command 57618 status bar</comment>
            <translation>Diese zuletzt benutzte Codepage öffnen</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <comment>command 57665</comment>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>Quit Cartela; you are asked to save changed tables</source>
            <comment>command 57665 status bar</comment>
            <translation>Cartela beenden; geänderte Tabellen können gesichert werden</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <comment>submenu</comment>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>&amp;Undo</source>
            <comment>command 57643</comment>
            <translation>&amp;Rückgängig</translation>
        </message>
        <message>
            <source>Undo the text typed in the cell, else the last edit of the tables</source>
            <comment>command 57643 status bar</comment>
            <translation>Letzte Eingabe oder Tabellenänderung rückgängig machen</translation>
        </message>
        <message>
            <source>&amp;Redo</source>
            <comment>command 57644</comment>
            <translation>Wieder&amp;herstellen</translation>
        </message>
        <message>
            <source>Do again the edit that was undone last</source>
            <comment>command 57644 status bar</comment>
            <translation>Die zuletzt rückgängig gemachte Änderung wiederherstellen</translation>
        </message>
        <message>
            <source>Cu&amp;t</source>
            <comment>command 57635</comment>
            <translation>&amp;Ausschneiden</translation>
        </message>
        <message>
            <source>Cut the selected text of the cell being edited to the clipboard</source>
            <comment>command 57635 status bar</comment>
            <translation>Markierten Zellentext in die Zwischenablage verschieben</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <comment>command 57634</comment>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>Copy the selected text of the cell being edited to the clipboard</source>
            <comment>command 57634 status bar</comment>
            <translation>Markierten Zellentext in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>&amp;Paste</source>
            <comment>command 57637</comment>
            <translation>&amp;Einfügen</translation>
        </message>
        <message>
            <source>Paste the clipboard into the cell being edited</source>
            <comment>command 57637 status bar</comment>
            <translation>Die Zwischenablage in die bearbeitete Zelle einfügen</translation>
        </message>
        <message>
            <source>Copy Ta&amp;ble</source>
            <comment>command 32803</comment>
            <translation>&amp;Tabelle kopieren</translation>
        </message>
        <message>
            <source>Copy the shown table to the clipboard as 16 lines of hex bytes</source>
            <comment>command 32803 status bar</comment>
            <translation>Tabelle als 16 Zeilen Hex-Bytes in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>Paste T&amp;able</source>
            <comment>command 32804</comment>
            <translation>Tabelle ei&amp;nfügen</translation>
        </message>
        <message>
            <source>Replace the shown table with 256 hex bytes from the clipboard</source>
            <comment>command 32804 status bar</comment>
            <translation>Tabelle durch 256 Hex-Bytes aus der Zwischenablage ersetzen</translation>
        </message>
        <message>
            <source>&amp;Go to Code...</source>
            <comment>command 32771</comment>
            <translation>Zu &amp;Code springen...</translation>
        </message>
        <message>
            <source>Jump to the cell of a code typed in hexadecimal</source>
            <comment>command 32771 status bar</comment>
            <translation>Zur Zelle eines hexadezimal eingegebenen Codes springen</translation>
        </message>
        <message>
            <source>&amp;Find...</source>
            <comment>command 57636</comment>
            <translation>&amp;Suchen...</translation>
        </message>
        <message>
            <source>Find the entries of a hex value or a character in the shown table</source>
            <comment>command 57636 status bar</comment>
            <translation>Hexwert oder Zeichen in der angezeigten Tabelle suchen</translation>
        </message>
        <message>
            <source>Find &amp;Next</source>
            <comment>command 32801</comment>
            <translation>&amp;Weitersuchen</translation>
        </message>
        <message>
            <source>Go to the next entry found</source>
            <comment>command 32801 status bar</comment>
            <translation>Zum nächsten gefundenen Eintrag gehen</translation>
        </message>
        <message>
            <source>Find Pre&amp;vious</source>
            <comment>command 32802</comment>
            <translation>Rückwärts s&amp;uchen</translation>
        </message>
        <message>
            <source>Go to the previous entry found</source>
            <comment>command 32802 status bar</comment>
            <translation>Zum vorherigen gefundenen Eintrag gehen</translation>
        </message>
        <message>
            <source>Go to Cell in the &amp;Other Table</source>
            <comment>command 32821</comment>
            <translation>&amp;Zur Zelle in der anderen Tabelle</translation>
        </message>
        <message>
            <source>Show the other table at the cell of this entry</source>
            <comment>command 32821 status bar</comment>
            <translation>Die andere Tabelle an der Zelle dieses Eintrags zeigen</translation>
        </message>
        <message>
            <source>&amp;Describe Character</source>
            <comment>command 32822</comment>
            <translation>Zeichen &amp;beschreiben</translation>
        </message>
        <message>
            <source>Both sides of the selected entry and its character, in a box</source>
            <comment>command 32822 status bar</comment>
            <translation>Beide Seiten des gewählten Eintrags und sein Zeichen in einem Fenster</translation>
        </message>
        <message>
            <source>Apply &amp;Standard Here</source>
            <comment>command 32823</comment>
            <translation>Standar&amp;d hier anwenden</translation>
        </message>
        <message>
            <source>Put the standard definition's entry in the selected cell</source>
            <comment>command 32823 status bar</comment>
            <translation>Den Eintrag der Standarddefinition in die gewählte Zelle setzen</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <comment>submenu</comment>
            <translation>&amp;Ansicht</translation>
        </message>
        <message>
            <source>&amp;EBCDIC to ANSI</source>
            <comment>command 32773</comment>
            <translation>&amp;EBCDIC nach ANSI</translation>
        </message>
        <message>
            <source>Show the table that gives the ANSI code of each EBCDIC code</source>
            <comment>command 32773 status bar</comment>
            <translation>Die Tabelle mit dem ANSI-Code jedes EBCDIC-Codes zeigen</translation>
        </message>
        <message>
            <source>&amp;ANSI to EBCDIC</source>
            <comment>command 32774</comment>
            <translation>&amp;ANSI nach EBCDIC</translation>
        </message>
        <message>
            <source>Show the table that gives the EBCDIC code of each ANSI code</source>
            <comment>command 32774 status bar</comment>
            <translation>Die Tabelle mit dem EBCDIC-Code jedes ANSI-Codes zeigen</translation>
        </message>
        <message>
            <source>C&amp;haracters</source>
            <comment>command 32799</comment>
            <translation>&amp;Zeichen</translation>
        </message>
        <message>
            <source>Show the characters that the entries stand for instead of their hex codes</source>
            <comment>command 32799 status bar</comment>
            <translation>Zeichen statt Hex-Codes der Einträge zeigen</translation>
        </message>
        <message>
            <source>&amp;Differences from Standard</source>
            <comment>command 32798</comment>
            <translation>A&amp;bweichungen vom Standard</translation>
        </message>
        <message>
            <source>Mark the entries that differ from the standard definition of the code page</source>
            <comment>command 32798 status bar</comment>
            <translation>Einträge markieren, die vom Standard der Codepage abweichen</translation>
        </message>
        <message>
            <source>Differences &amp;List...</source>
            <comment>command 32800</comment>
            <translation>Abweichungs&amp;liste...</translation>
        </message>
        <message>
            <source>List the entries that differ from the standard, to go to them or apply it</source>
            <comment>command 32800 status bar</comment>
            <translation>Abweichungen vom Standard auflisten, anspringen oder beheben</translation>
        </message>
        <message>
            <source>&amp;Test Text...</source>
            <comment>command 32810</comment>
            <translation>Text &amp;testen...</translation>
        </message>
        <message>
            <source>Put text or host bytes through the tables; see what does not come back</source>
            <comment>command 32810 status bar</comment>
            <translation>Text oder Host-Bytes umsetzen; zeigen, was nicht zurückkommt</translation>
        </message>
        <message>
            <source>&amp;Code Page</source>
            <comment>submenu</comment>
            <translation>&amp;Codepage</translation>
        </message>
        <message>
            <source>&amp;New...</source>
            <comment>command 32775</comment>
            <translation>&amp;Neu...</translation>
        </message>
        <message>
            <source>Create a new code page as a copy of an existing one</source>
            <comment>command 32775 status bar</comment>
            <translation>Eine neue Codepage als Kopie einer vorhandenen anlegen</translation>
        </message>
        <message>
            <source>&amp;Open...</source>
            <comment>command 32776</comment>
            <translation>Ö&amp;ffnen...</translation>
        </message>
        <message>
            <source>Open another code page from the list of all code pages</source>
            <comment>command 32776 status bar</comment>
            <translation>Eine andere Codepage aus der Liste aller Codepages öffnen</translation>
        </message>
        <message>
            <source>&amp;Delete...</source>
            <comment>command 32777</comment>
            <translation>&amp;Löschen...</translation>
        </message>
        <message>
            <source>&amp;Round-Trip Check...</source>
            <comment>command 32772</comment>
            <translation>&amp;Rundreiseprüfung...</translation>
        </message>
        <message>
            <source>List the codes that the two tables do not bring back to themselves</source>
            <comment>command 32772 status bar</comment>
            <translation>Codes auflisten, die über beide Tabellen nicht zurückkommen</translation>
        </message>
        <message>
            <source>&amp;Properties...</source>
            <comment>command 32820</comment>
            <translation>&amp;Eigenschaften...</translation>
        </message>
        <message>
            <source>Rename the open code page or change its numbers and standard</source>
            <comment>command 32820 status bar</comment>
            <translation>Codepage umbenennen, ihre Nummern oder ihren Standard ändern</translation>
        </message>
        <message>
            <source>&amp;Navigate</source>
            <comment>submenu</comment>
            <translation>&amp;Navigation</translation>
        </message>
        <message>
            <source>&amp;Up</source>
            <comment>command 32790</comment>
            <translation>Nach &amp;oben</translation>
        </message>
        <message>
            <source>Move to the cell above (in the code page list: the entry above)</source>
            <comment>command 32790 status bar</comment>
            <translation>Zur Zelle darüber (in der Codepage-Liste: zum Eintrag darüber)</translation>
        </message>
        <message>
            <source>&amp;Down</source>
            <comment>command 32791</comment>
            <translation>Nach &amp;unten</translation>
        </message>
        <message>
            <source>Move to the cell below (in the code page list: the entry below)</source>
            <comment>command 32791 status bar</comment>
            <translation>Zur Zelle darunter (in der Codepage-Liste: zum Eintrag darunter)</translation>
        </message>
        <message>
            <source>&amp;Right</source>
            <comment>command 32792</comment>
            <translation>Nach &amp;rechts</translation>
        </message>
        <message>
            <source>Move to the next cell</source>
            <comment>command 32792 status bar</comment>
            <translation>Zur nächsten Zelle gehen</translation>
        </message>
        <message>
            <source>&amp;Left</source>
            <comment>command 32793</comment>
            <translation>Nach &amp;links</translation>
        </message>
        <message>
            <source>Move to the previous cell</source>
            <comment>command 32793 status bar</comment>
            <translation>Zur vorherigen Zelle gehen</translation>
        </message>
        <message>
            <source>Ne&amp;xt Code</source>
            <comment>command 32794</comment>
            <translation>&amp;Nächster Code</translation>
        </message>
        <message>
            <source>Move to the cell of the next code</source>
            <comment>command 32794 status bar</comment>
            <translation>Zur Zelle des nächsten Codes gehen</translation>
        </message>
        <message>
            <source>&amp;Previous Code</source>
            <comment>command 32795</comment>
            <translation>&amp;Vorheriger Code</translation>
        </message>
        <message>
            <source>Move to the cell of the previous code</source>
            <comment>command 32795 status bar</comment>
            <translation>Zur Zelle des vorherigen Codes gehen</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <comment>submenu</comment>
            <translation>&amp;Hilfe</translation>
        </message>
        <message>
            <source>&amp;Contents</source>
            <comment>command 32832</comment>
            <translation>&amp;Inhalt</translation>
        </message>
        <message>
            <source>Open the user's manual</source>
            <comment>command 32832 status bar</comment>
            <translation>Das Benutzerhandbuch öffnen</translation>
        </message>
        <message>
            <source>&amp;About Cartela...</source>
            <comment>command 57664</comment>
            <translation>Ü&amp;ber Cartela...</translation>
        </message>
        <message>
            <source>Show the program version and copyright</source>
            <comment>command 57664 status bar</comment>
            <translation>Programmversion und Copyright anzeigen</translation>
        </message>
    </context>
    <context>
        <name>template 101</name>
        <message>
            <source>Cartela</source>
            <comment>form101 windowTitle</comment>
            <translation>Cartela</translation>
        </message>
        <message>
            <source>Type the value as one or two hexadecimal digits</source>
            <comment>c1020 toolTip</comment>
            <translation>Den Wert als eine oder zwei Hexadezimalziffern eingeben</translation>
        </message>
    </context>
    <context>
        <name>template 102</name>
        <message>
            <source>Code Pair</source>
            <comment>CodePairDialog windowTitle</comment>
            <translation>Codepaar</translation>
        </message>
        <message>
            <source>Edit the pair so that the value comes back to the code:</source>
            <comment>labelExplain text</comment>
            <translation>Bearbeiten Sie das Paar so, dass der Wert zum Code zurückkommt:</translation>
        </message>
        <message>
            <source>EBCDIC to ANSI</source>
            <comment>c1006 text</comment>
            <translation>EBCDIC nach ANSI</translation>
        </message>
        <message>
            <source>The value of the code in the shown table, as one or two hexadecimal digits</source>
            <comment>c1020 toolTip</comment>
            <translation>Der Wert des Codes in der angezeigten Tabelle, als eine oder zwei Hexadezimalziffern</translation>
        </message>
        <message>
            <source>ANSI to EBCDIC</source>
            <comment>c1002 text</comment>
            <translation>ANSI nach EBCDIC</translation>
        </message>
        <message>
            <source>Where the opposite table sends that value back, as one or two hexadecimal digits</source>
            <comment>c1004 toolTip</comment>
            <translation>Wohin die Gegentabelle diesen Wert zurückführt, als eine oder zwei Hexadezimalziffern</translation>
        </message>
        <message>
            <source>Type two hexadecimal digits in each field.</source>
            <comment>c1140 text</comment>
            <translation>Geben Sie in jedes Feld zwei Hexadezimalziffern ein.</translation>
        </message>
        <message>
            <source>OK</source>
            <comment>c1 text</comment>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <comment>c2 text</comment>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>template 129</name>
        <message>
            <source>Round-Trip Check</source>
            <comment>RoundTripDialog windowTitle</comment>
            <translation>Rundreiseprüfung</translation>
        </message>
        <message>
            <source>These codes do not come back to themselves. Code is a code of the table shown; the next column is what that table makes of it, the last what the other table makes of that, which should be the code again. Double-click a row or press Enter to repair its pair.</source>
            <comment>labelExplain text</comment>
            <translation>Diese Codes kommen nicht zu sich selbst zurück. Code ist ein Code der angezeigten Tabelle; die nächste Spalte zeigt, was diese Tabelle daraus macht, die letzte, was die andere Tabelle daraus macht – das sollte wieder der Code sein. Doppelklicken Sie auf eine Zeile oder drücken Sie die Eingabetaste, um ihr Paar zu reparieren.</translation>
        </message>
        <message>
            <source>Code</source>
            <comment>c1000 column 0 text</comment>
            <translation>Code</translation>
        </message>
        <message>
            <source>EBCDIC to ANSI</source>
            <comment>c1000 column 1 text</comment>
            <translation>EBCDIC nach ANSI</translation>
        </message>
        <message>
            <source>ANSI to EBCDIC</source>
            <comment>c1000 column 2 text</comment>
            <translation>ANSI nach EBCDIC</translation>
        </message>
        <message>
            <source>&amp;Go to Cell</source>
            <comment>c1 text</comment>
            <translation>&amp;Zur Zelle</translation>
        </message>
        <message>
            <source>Close</source>
            <comment>c2 text</comment>
            <translation>Schließen</translation>
        </message>
    </context>
    <context>
        <name>template 130</name>
        <message>
            <source>New Code Page</source>
            <comment>NewCodePageDialog windowTitle</comment>
            <translation>Neue Codepage</translation>
        </message>
        <message>
            <source>Copy &amp;of code page:</source>
            <comment>c1035 text</comment>
            <translation>&amp;Kopie der Codepage:</translation>
        </message>
        <message>
            <source>Start from the tables of a code page of this installation</source>
            <comment>c1035 toolTip</comment>
            <translation>Von den Tabellen einer Codepage dieser Installation ausgehen</translation>
        </message>
        <message>
            <source>The code page whose tables the new one starts from</source>
            <comment>c1007 toolTip</comment>
            <translation>Die Codepage, von deren Tabellen die neue ausgeht</translation>
        </message>
        <message>
            <source>S&amp;tandard definition:</source>
            <comment>c1036 text</comment>
            <translation>S&amp;tandarddefinition:</translation>
        </message>
        <message>
            <source>Start from the standard definition of an EBCDIC code page as ICU ships it</source>
            <comment>c1036 toolTip</comment>
            <translation>Von der Standarddefinition einer EBCDIC-Codepage ausgehen, wie ICU sie mitbringt</translation>
        </message>
        <message>
            <source>Filter: 273, german ...</source>
            <comment>c1037 placeholderText</comment>
            <translation>Filter: 273, german ...</translation>
        </message>
        <message>
            <source>Shows the standard definitions whose name, other names or language contain this text</source>
            <comment>c1037 toolTip</comment>
            <translation>Zeigt die Standarddefinitionen, deren Name, weitere Namen oder Sprache diesen Text enthalten</translation>
        </message>
        <message>
            <source>The standard definitions of ICU's EBCDIC code pages; the host code page number is the definition's own</source>
            <comment>c1038 toolTip</comment>
            <translation>Die Standarddefinitionen der EBCDIC-Codepages von ICU; die Host-Codepage-Nummer ist die der Definition</translation>
        </message>
        <message>
            <source>&amp;Name of the new code page:</source>
            <comment>labelName text</comment>
            <translation>&amp;Name der neuen Codepage:</translation>
        </message>
        <message>
            <source>The name under which the new code page is listed; its code page number is added in brackets</source>
            <comment>c1009 toolTip</comment>
            <translation>Der Name, unter dem die neue Codepage aufgeführt wird; ihre Codepage-Nummer wird in Klammern angefügt</translation>
        </message>
        <message>
            <source>Host code page n&amp;umber:</source>
            <comment>labelNumber text</comment>
            <translation>Host-Codepage-N&amp;ummer:</translation>
        </message>
        <message>
            <source>The code page number of the host</source>
            <comment>c1022 toolTip</comment>
            <translation>Die Codepage-Nummer des Hosts</translation>
        </message>
        <message>
            <source>Base character &amp;set:</source>
            <comment>labelCharSet text</comment>
            <translation>Basis&amp;zeichensatz:</translation>
        </message>
        <message>
            <source>The character set the new code page is based on</source>
            <comment>c1023 toolTip</comment>
            <translation>Der Zeichensatz, auf dem die neue Codepage beruht</translation>
        </message>
        <message>
            <source>&amp;Create</source>
            <comment>c1008 text</comment>
            <translation>&amp;Erstellen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <comment>c1010 text</comment>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>template 135</name>
        <message>
            <source>Open Code Page</source>
            <comment>OpenCodePageDialog windowTitle</comment>
            <translation>Codepage öffnen</translation>
        </message>
        <message>
            <source>Filter: part of a name or a number</source>
            <comment>c1156 placeholderText</comment>
            <translation>Filter: Teil eines Namens oder eine Nummer</translation>
        </message>
        <message>
            <source>Lists only the code pages whose display name holds this text, letter case ignored</source>
            <comment>c1156 toolTip</comment>
            <translation>Zeigt nur die Codepages, deren Anzeigename diesen Text enthält, ohne Beachtung der Groß-/Kleinschreibung</translation>
        </message>
        <message>
            <source>&amp;Code pages:</source>
            <comment>labelList text</comment>
            <translation>&amp;Codepages:</translation>
        </message>
        <message>
            <source>&amp;Open</source>
            <comment>c1 text</comment>
            <translation>Ö&amp;ffnen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <comment>c2 text</comment>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>template 137</name>
        <message>
            <source>Go to Code</source>
            <comment>GoToCodeDialog windowTitle</comment>
            <translation>Zu Code springen</translation>
        </message>
        <message>
            <source>&amp;Code (hexadecimal, 0 to FF):</source>
            <comment>labelCode text</comment>
            <translation>&amp;Code (hexadezimal, 0 bis FF):</translation>
        </message>
        <message>
            <source>One or two hexadecimal digits, 0 to 9 and A to F</source>
            <comment>c61446 toolTip</comment>
            <translation>Eine oder zwei Hexadezimalziffern, 0 bis 9 und A bis F</translation>
        </message>
        <message>
            <source>OK</source>
            <comment>c1 text</comment>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <comment>c2 text</comment>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>template 139</name>
        <message>
            <source>Delete Code Page</source>
            <comment>DeleteCodePageDialog windowTitle</comment>
            <translation>Codepage löschen</translation>
        </message>
        <message>
            <source>&amp;Code pages that can be deleted (the open one is not listed):</source>
            <comment>labelList text</comment>
            <translation>&amp;Codepages, die gelöscht werden können (die geöffnete ist nicht aufgeführt):</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <comment>c1 text</comment>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Close</source>
            <comment>c2 text</comment>
            <translation>Schließen</translation>
        </message>
    </context>
    <context>
        <name>template 140</name>
        <message>
            <source>Differences from Standard</source>
            <comment>DifferencesDialog windowTitle</comment>
            <translation>Abweichungen vom Standard</translation>
        </message>
        <message>
            <source>Compare &amp;with:</source>
            <comment>labelReference text</comment>
            <translation>&amp;Vergleichen mit:</translation>
        </message>
        <message>
            <source>The standard definition or code page that this code page is compared with; the choice is kept for the code page</source>
            <comment>c1031 toolTip</comment>
            <translation>Die Standarddefinition oder Codepage, mit der diese Codepage verglichen wird; die Wahl bleibt für die Codepage erhalten</translation>
        </message>
        <message>
            <source>The entries that differ from the reference are listed below.</source>
            <comment>c1034 text</comment>
            <translation>Die Einträge, die von der Referenz abweichen, sind unten aufgeführt.</translation>
        </message>
        <message>
            <source>Enter or a double click goes to the cell of the row</source>
            <comment>c1030 toolTip</comment>
            <translation>Eingabetaste oder Doppelklick führt zur Zelle der Zeile</translation>
        </message>
        <message>
            <source>Table</source>
            <comment>c1030 column 0 text</comment>
            <translation>Tabelle</translation>
        </message>
        <message>
            <source>Code</source>
            <comment>c1030 column 1 text</comment>
            <translation>Code</translation>
        </message>
        <message>
            <source>Entry</source>
            <comment>c1030 column 2 text</comment>
            <translation>Eintrag</translation>
        </message>
        <message>
            <source>Standard</source>
            <comment>c1030 column 3 text</comment>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Characters</source>
            <comment>c1030 column 4 text</comment>
            <translation>Zeichen</translation>
        </message>
        <message>
            <source>Apply &amp;Standard to Selected</source>
            <comment>c1032 text</comment>
            <translation>&amp;Standard auf Auswahl anwenden</translation>
        </message>
        <message>
            <source>Apply Standard to &amp;All</source>
            <comment>c1033 text</comment>
            <translation>Standard auf &amp;alle anwenden</translation>
        </message>
        <message>
            <source>&amp;Go to Cell</source>
            <comment>c1 text</comment>
            <translation>Zur &amp;Zelle</translation>
        </message>
        <message>
            <source>Close</source>
            <comment>c2 text</comment>
            <translation>Schließen</translation>
        </message>
    </context>
    <context>
        <name>template 141</name>
        <message>
            <source>Test Text</source>
            <comment>TestTextPanel windowTitle</comment>
            <translation>Text testen</translation>
        </message>
        <message>
            <source>From &amp;text</source>
            <comment>c1100 text</comment>
            <translation>Aus &amp;Text</translation>
        </message>
        <message>
            <source>Type, paste or open text; it goes through the ANSI to EBCDIC table and back</source>
            <comment>c1100 toolTip</comment>
            <translation>Text eingeben, einfügen oder öffnen; er geht durch die Tabelle ANSI nach EBCDIC und zurück</translation>
        </message>
        <message>
            <source>From &amp;host bytes</source>
            <comment>c1101 text</comment>
            <translation>Aus &amp;Host-Bytes</translation>
        </message>
        <message>
            <source>Type or paste EBCDIC bytes in hex, or open a binary file; they go through the EBCDIC to ANSI table and back</source>
            <comment>c1101 toolTip</comment>
            <translation>EBCDIC-Bytes hexadezimal eingeben oder einfügen oder eine Binärdatei öffnen; sie gehen durch die Tabelle EBCDIC nach ANSI und zurück</translation>
        </message>
        <message>
            <source>&amp;Open File...</source>
            <comment>c1103 text</comment>
            <translation>Datei ö&amp;ffnen...</translation>
        </message>
        <message>
            <source>Read the input from a file: UTF-8 text, or host bytes as they are</source>
            <comment>c1103 toolTip</comment>
            <translation>Die Eingabe aus einer Datei lesen: UTF-8-Text oder Host-Bytes, wie sie sind</translation>
        </message>
        <message>
            <source>&amp;Input:</source>
            <comment>labelInput text</comment>
            <translation>Ei&amp;ngabe:</translation>
        </message>
        <message>
            <source>The text, or the host bytes in hex; the results follow every change, and every edit of the tables</source>
            <comment>c1102 toolTip</comment>
            <translation>Der Text oder die Host-Bytes hexadezimal; die Ergebnisse folgen jeder Änderung und jeder Bearbeitung der Tabellen</translation>
        </message>
        <message>
            <source>What is wrong with the input.</source>
            <comment>c1115 text</comment>
            <translation>Was an der Eingabe falsch ist.</translation>
        </message>
        <message>
            <source>What comes back.</source>
            <comment>c1104 text</comment>
            <translation>Was zurückkommt.</translation>
        </message>
        <message>
            <source>&amp;EBCDIC bytes, from the ANSI to EBCDIC table:</source>
            <comment>c1105 text</comment>
            <translation>&amp;EBCDIC-Bytes, aus der Tabelle ANSI nach EBCDIC:</translation>
        </message>
        <message>
            <source>The standard makes:</source>
            <comment>c1109 text</comment>
            <translation>Der Standard ergibt:</translation>
        </message>
        <message>
            <source>Click a byte or character, or press Enter on it, to go to the grid cell that made it</source>
            <comment>c1106 toolTip</comment>
            <translation>Auf ein Byte oder Zeichen klicken oder darauf die Eingabetaste drücken, um zu der Zelle des Rasters zu gehen, die es erzeugt hat</translation>
        </message>
        <message>
            <source>What the standard definition makes of the same input; where it differs from the table, it is marked. Click to go to the table's cell</source>
            <comment>c1110 toolTip</comment>
            <translation>Was die Standarddefinition aus derselben Eingabe macht; wo sie von der Tabelle abweicht, ist es markiert. Klicken, um zur Zelle der Tabelle zu gehen</translation>
        </message>
        <message>
            <source>Text &amp;back, from the EBCDIC to ANSI table:</source>
            <comment>c1107 text</comment>
            <translation>&amp;Zurück als Text, aus der Tabelle EBCDIC nach ANSI:</translation>
        </message>
        <message>
            <source>Click a byte or character, or press Enter on it, to go to the grid cell that made it</source>
            <comment>c1108 toolTip</comment>
            <translation>Auf ein Byte oder Zeichen klicken oder darauf die Eingabetaste drücken, um zu der Zelle des Rasters zu gehen, die es erzeugt hat</translation>
        </message>
        <message>
            <source>What the standard definition makes of the same input; where it differs from the table, it is marked. Click to go to the table's cell</source>
            <comment>c1111 toolTip</comment>
            <translation>Was die Standarddefinition aus derselben Eingabe macht; wo sie von der Tabelle abweicht, ist es markiert. Klicken, um zur Zelle der Tabelle zu gehen</translation>
        </message>
        <message>
            <source>&amp;Copy Text</source>
            <comment>c1112 text</comment>
            <translation>Text &amp;kopieren</translation>
        </message>
        <message>
            <source>Copy the text of the result to the clipboard</source>
            <comment>c1112 toolTip</comment>
            <translation>Den Text des Ergebnisses in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>Copy He&amp;x</source>
            <comment>c1113 text</comment>
            <translation>Als He&amp;x kopieren</translation>
        </message>
        <message>
            <source>Copy the converted bytes to the clipboard as hex, 16 a line</source>
            <comment>c1113 toolTip</comment>
            <translation>Die umgesetzten Bytes hexadezimal in die Zwischenablage kopieren, 16 pro Zeile</translation>
        </message>
        <message>
            <source>&amp;Save Bytes...</source>
            <comment>c1114 text</comment>
            <translation>Bytes &amp;speichern...</translation>
        </message>
        <message>
            <source>Write the converted bytes to a file</source>
            <comment>c1114 toolTip</comment>
            <translation>Die umgesetzten Bytes in eine Datei schreiben</translation>
        </message>
        <message>
            <source>Close</source>
            <comment>c2 text</comment>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Close the panel; Test Text in the View menu opens it again</source>
            <comment>c2 toolTip</comment>
            <translation>Das Fenster schließen; Text testen im Menü Ansicht öffnet es wieder</translation>
        </message>
    </context>
    <context>
        <name>template 142</name>
        <message>
            <source>Code Page Properties</source>
            <comment>CodePagePropertiesDialog windowTitle</comment>
            <translation>Eigenschaften der Codepage</translation>
        </message>
        <message>
            <source>&amp;Name:</source>
            <comment>labelName text</comment>
            <translation>&amp;Name:</translation>
        </message>
        <message>
            <source>The name without its number; the number in brackets follows it</source>
            <comment>c1150 toolTip</comment>
            <translation>Der Name ohne seine Nummer; die Nummer folgt ihm in Klammern</translation>
        </message>
        <message>
            <source>Host code page n&amp;umber:</source>
            <comment>labelNumber text</comment>
            <translation>Host-Codepage-N&amp;ummer:</translation>
        </message>
        <message>
            <source>The number of the EBCDIC code page on the host, 1 to 65535</source>
            <comment>c1151 toolTip</comment>
            <translation>Die Nummer der EBCDIC-Codepage auf dem Host, 1 bis 65535</translation>
        </message>
        <message>
            <source>&amp;Base character set:</source>
            <comment>labelCharSet text</comment>
            <translation>&amp;Basiszeichensatz:</translation>
        </message>
        <message>
            <source>The ANSI character set the tables translate to, such as 819 or 1252</source>
            <comment>c1152 toolTip</comment>
            <translation>Der ANSI-Zeichensatz, in den die Tabellen übersetzen, etwa 819 oder 1252</translation>
        </message>
        <message>
            <source>&amp;Standard definition:</source>
            <comment>labelStandard text</comment>
            <translation>&amp;Standarddefinition:</translation>
        </message>
        <message>
            <source>What the tables are compared with and where their characters come from</source>
            <comment>c1153 toolTip</comment>
            <translation>Womit die Tabellen verglichen werden und woher ihre Zeichen kommen</translation>
        </message>
        <message>
            <source>OK</source>
            <comment>c1 text</comment>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <comment>c2 text</comment>
            <translation>Abbrechen</translation>
        </message>
    </context>
</TS>
