{ Made commatext_fpc.txt once with Free Pascal 3.2.2: fpc commatext_fpc.pas && ./commatext_fpc > commatext_fpc.txt }
program ref;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var L: TStringList; i: Integer;
procedure EncodeCase(const items: array of string);
var j: Integer; s: string;
begin
  L.Clear;
  for j := Low(items) to High(items) do L.Add(items[j]);
  s := 'E';
  for j := 0 to L.Count-1 do s := s + #9 + L[j];
  WriteLn(s, #9'=>'#9, L.CommaText);
end;
procedure DecodeCase(const t: string);
var j: Integer; s: string;
begin
  L.CommaText := t;
  s := 'D'#9 + t + #9'=>';
  for j := 0 to L.Count-1 do s := s + #9'[' + L[j] + ']';
  WriteLn(s);
end;
begin
  L := TStringList.Create;
  EncodeCase(['210', '297', 'Standard', 'DIN A4 Seite']);
  EncodeCase(['a,b', 'say "hi"', 'plain', 'x y']);
  EncodeCase(['"', '""', ',', ' lead', 'trail ']);
  EncodeCase(['QM-5106 Quillmark Disketten Etiketten', '70,0 x 50,8 mm']);
  EncodeCase(['a', 'b']);
  EncodeCase(['']);
  EncodeCase(['70.5', '1', 'A4 quer']);
  DecodeCase('a,b,c');
  DecodeCase('a b c');
  DecodeCase('a , b');
  DecodeCase('"a,b","say ""hi""",plain,"x y"');
  DecodeCase('a,,b');
  DecodeCase(',a');
  DecodeCase('a,');
  DecodeCase('""');
  DecodeCase('"ab"cd,e');
  DecodeCase('"unterminated, text');
  DecodeCase('  a  ');
  DecodeCase('70,5,70.5');
  DecodeCase('"",""');
  DecodeCase('a,"",b');
  DecodeCase('"a""b"');
  L.Free;
end.
