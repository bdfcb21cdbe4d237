   PROGRAM


   INCLUDE('ABERROR.INC'),ONCE
   INCLUDE('ABFILE.INC'),ONCE
   INCLUDE('ABUTIL.INC'),ONCE
   INCLUDE('ERRORS.CLW'),ONCE
   INCLUDE('KEYCODES.CLW'),ONCE

   MAP
     MODULE('VENTA_BC.CLW')
DctInit     PROCEDURE
DctKill     PROCEDURE
     END
!--- Application Global and Exported Procedure Definitions --------------------------------------------
     MODULE('VENTA001.CLW')
Main                   PROCEDURE   !Menu principal
     END
     MODULE('VENTA002.CLW')
Exportar               PROCEDURE   !Exporta los codigos
     END
   END

GLO:Usuario          STRING(20)
GLO:Empresa          LONG                                  !CODE de la empresa
XCODE                LONG
CODIGO               STRING(3)
   ! CODE
SilentRunning        BYTE(0)                               !Set true when application is running in 'silent mode'

Clientes             FILE,DRIVER('TOPSPEED'),NAME('Clientes.tps'),PRE(CLI),CREATE,BINDABLE,THREAD !CODE y nombre de cada cliente
CLI:PorCodigo            KEY(CLI:Codigo),NOCASE,OPT,PRIMARY
CLI:PorNombre            KEY(CLI:Nombre),DUP,NOCASE
Record                   RECORD,PRE()
Codigo                      LONG                           !Codigo del cliente
Nombre                      STRING(40)
Domicilio                   GROUP,PRE(DOM)
Calle                         STRING(40)
Numero                        STRING(6)
                            END
Telefono                    STRING(20)
Email                       STRING(60)
                         END
                     END

Codigos              FILE,DRIVER('TOPSPEED'),NAME('Codigos.tps'),PRE(COD),CREATE,BINDABLE,THREAD
COD:PorCodigo            KEY(COD:Codigo),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Codigo                      STRING(10)
Descripcion                 STRING(40)
                         END
                     END

Articulos            FILE,DRIVER('TOPSPEED'),NAME('Articulos.tps'),PRE(ART),CREATE,BINDABLE,THREAD
ART:PorCodigo            KEY(ART:Codigo),NOCASE,OPT,PRIMARY
ART:PorRubro             KEY(ART:Rubro,ART:Codigo),DUP,NOCASE
Record                   RECORD,PRE()
Codigo                      LONG
Descripcion                 STRING(60)
Rubro                       SHORT
Precio                      DECIMAL(14,4)                  !Precio de lista
                         END
                     END

Facturas             FILE,DRIVER('TOPSPEED'),NAME('Facturas.tps'),PRE(FAC),CREATE,BINDABLE,THREAD
FAC:PorNumero            KEY(FAC:Numero),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
Fecha                       LONG
Cliente                     LONG
                         END
                     END

XCodeTmp             FILE,DRIVER('TOPSPEED'),NAME('XCodeTmp.tps'),PRE(XCT),CREATE,THREAD
Record                   RECORD,PRE()
Clave                       STRING(20)
                         END
                     END

FuzzyMatcher         FuzzyClass
GlobalErrorStatus    ErrorStatusClass,THREAD
GlobalErrors         ErrorClass
INIMgr               INIClass
GlobalRequest        BYTE(0),THREAD
GlobalResponse       BYTE(0),THREAD
VCRRequest           LONG(0),THREAD
lCurrentFDSetting    LONG
lAdjFDSetting        LONG

  CODE
  GlobalErrors.Init(GlobalErrorStatus)
  FuzzyMatcher.Init
  FuzzyMatcher.SetOption(MatchOption:NoCase, 1)
  INIMgr.Init('.\venta.INI', NVD_INI)
  DctInit
  Main
  INIMgr.Update
  DctKill
  GlobalErrors.Kill

! The export's own file, declared after the first CODE
Exportar2            PROCEDURE
Salida               FILE,DRIVER('ASCII'),NAME(GLO:Usuario),PRE(SAL),CREATE
Record                   RECORD,PRE()
Linea                       STRING(255)
                         END
                     END
Otro    file,driver('ASCII'),pre(OTR)
  CODE
  CREATE(Salida)
