   PROGRAM

!  Sistema de Gestion Comercial - modulo global
!  Distribuidora del Litoral S.A.
!  Version 2.2.4 (diciembre)

   INCLUDE('ABERROR.INC'),ONCE
   INCLUDE('ABFILE.INC'),ONCE
   INCLUDE('ABUTIL.INC'),ONCE
   INCLUDE('ERRORS.CLW'),ONCE
   INCLUDE('KEYCODES.CLW'),ONCE

   MAP
	MODULE('GESTI001.CLW')
Main		PROCEDURE   !Menu principal
	END
	MODULE('GESTI002.CLW')
ABMClientes	PROCEDURE   !Alta, baja y modificacion de clientes
ABMArticulos	PROCEDURE
	END
	MODULE('GESTI003.CLW')
EmitirFactura	PROCEDURE(LONG pNumero)
ListadoVentas	PROCEDURE
	END
   END

GLO:Empresa          STRING(60)
GLO:Sucursal         SHORT
GLO:FechaTrabajo     LONG
GLO:UsuarioActual    STRING(20)
SilentRunning        BYTE(0)                         !Set true when application is running in 'silent mode'

!region File Declaration
CLIENTES             FILE,DRIVER('TOPSPEED'),PRE(CLI),CREATE,BINDABLE,THREAD  !Maestro de clientes (CUIT obligatorio)
CLI:PorCodigo            KEY(CLI:Codigo),NOCASE,OPT,PRIMARY
CLI:PorNombre            KEY(CLI:Nombre),DUP,NOCASE
CLI:PorCUIT              KEY(CLI:CUIT),DUP,NOCASE,OPT
Record                   RECORD,PRE()
Codigo                      LONG
Nombre                      STRING(60)                 !Razon social
CUIT                        STRING(13)
Domicilio                   GROUP,PRE()
Calle                         STRING(40)
Numero                        STRING(6)
Localidad                     LONG
CodPostal                     STRING(8)
                            END
Telefono                    STRING(30)
!contacto
Email                       STRING(80)
LimiteCredito               DECIMAL(12,2)
FechaAlta                   LONG
                         END
                     END

PROVEEDORES             FILE,DRIVER('TOPSPEED'),PRE(PRV),CREATE,BINDABLE,THREAD
PRV:PorCodigo           KEY(PRV:Codigo),NOCASE,OPT,PRIMARY
PRV:PorNombre           KEY(PRV:Nombre),DUP,NOCASE
Record                  RECORD,PRE()
Codigo                    LONG
Nombre                    STRING(60)
CUIT                      STRING(13)
Contacto                  STRING(40)
Telefono                  STRING(30)
                        END
                END

ARTICULOS            FILE,DRIVER('TOPSPEED'),PRE(ART),CREATE,BINDABLE,THREAD
ART:PorCodigo            KEY(ART:Codigo),NOCASE,OPT,PRIMARY
ART:PorRubro             KEY(ART:Rubro,ART:Codigo),DUP,NOCASE
ART:PorProveedor         KEY(ART:Proveedor,ART:Codigo),DUP,NOCASE
ART:PorDescripcion       INDEX(ART:Descripcion),NOCASE
Record                   RECORD,PRE()
Codigo                      STRING(20)
Descripcion                 STRING(80)
Rubro                       LONG
Proveedor                   LONG
PrecioCosto                 DECIMAL(12,2)
PrecioVenta                 DECIMAL(12,2)
AlicuotaIVA                 DECIMAL(5,2)
UnidadMedida                STRING(3)
                         END
                     END

FACTURAS             FILE,DRIVER('TOPSPEED'),PRE(FAC),CREATE,BINDABLE,THREAD  !Cabecera de comprobantes
FAC:PorNumero            KEY(FAC:Tipo,FAC:Numero),NOCASE,OPT,PRIMARY
FAC:PorCliente           KEY(FAC:Cliente,FAC:Fecha),DUP,NOCASE
FAC:PorFecha             KEY(FAC:Fecha,FAC:Numero),DUP,NOCASE
Record                   RECORD,PRE()
Tipo                        STRING(1)                  !A, B o C
Numero                      LONG
Fecha                       LONG
Cliente                     LONG
Vendedor                    LONG
Observaciones               STRING(100)
Totales                     GROUP,PRE()
Neto                          DECIMAL(14,2)
IVA                           DECIMAL(14,2)
Total                         DECIMAL(14,2)
                            END
Anulada                     BYTE
                         END
                     END

DETFACTURA           FILE,DRIVER('TOPSPEED'),PRE(DET),CREATE,BINDABLE,THREAD
DET:PorFactura           KEY(DET:Tipo,DET:Numero,DET:Renglon),NOCASE,OPT,PRIMARY
DET:PorArticulo          KEY(DET:Articulo),DUP,NOCASE
Record                   RECORD,PRE()
Tipo                        STRING(1)
Numero                      LONG
Renglon                     SHORT
Articulo                    STRING(20)
Cantidad                    DECIMAL(10,3)
PrecioUnitario              DECIMAL(12,2)
Bonificacion                DECIMAL(5,2)       !Porcentaje
                         END
                     END

Vendedores           FILE,DRIVER('TOPSPEED'),PRE(VEN),CREATE,BINDABLE,THREAD
VEN:PorCodigo            KEY(VEN:Codigo),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
Nombre                      STRING(40)
Sucursal                    SHORT
Comision                    DECIMAL(5,2)
                         END
                     END

RUBROS               FILE,DRIVER('TOPSPEED'),PRE(RUB),CREATE,BINDABLE,THREAD
RUB:PorCodigo            KEY(RUB:Codigo),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG
Descripcion                 STRING(40)                 !Descripcion del rubro
Margen                      DECIMAL(5,2)
                         END
                     END

LOCALIDADES          FILE,DRIVER('TOPSPEED'),PRE(LOC),CREATE,BINDABLE,THREAD
LOC:PorCodigo            KEY(LOC:Codigo),NOCASE,OPT,PRIMARY
LOC:PorNombre            KEY(LOC:Nombre),DUP,NOCASE
Record                   RECORD,PRE()
Codigo                      LONG
Nombre                      STRING(40)
Provincia                   STRING(30)
CodPostal                   STRING(8)
                         END
                     END

COBRANZAS            FILE,DRIVER('TOPSPEED'),PRE(COB),CREATE,BINDABLE,THREAD
COB:PorNumero            KEY(COB:Numero),NOCASE,OPT,PRIMARY
COB:PorCliente           KEY(COB:Cliente,COB:Fecha),DUP,NOCASE
Record                   RECORD,PRE()
Numero                      LONG
Fecha                       LONG
Cliente                     LONG
Importes                    GROUP,PRE()
Efectivo                      DECIMAL(14,2)
Cheques                       DECIMAL(14,2)
Transferencia                 DECIMAL(14,2)
                            END
Recibo                      STRING(20)
                         END
                     END

CONFIGURACION        FILE,DRIVER('TOPSPEED'),PRE(CFG),CREATE,BINDABLE,THREAD
Record                   RECORD,PRE()
Empresa                     STRING(60)
CUIT                        STRING(13)
ProximaFactura              LONG
ProximoRecibo               LONG

!Parametros de impresion
Impresora                   STRING(80)
                         END
                     END

STOCK                FILE,DRIVER('TOPSPEED'),PRE(STK),CREATE,BINDABLE,THREAD
STK:PorArticulo          KEY(STK:Articulo,STK:Deposito),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Articulo                    STRING(20)
Deposito                    SHORT
Cantidades                  GROUP,PRE()
Actual                        DECIMAL(12,3)
Minima                        DECIMAL(12,3)
Reservada                     DECIMAL(12,3)
                            END
UltimoMovimiento            LONG
                         END
                     END

USUARIOS             FILE,DRIVER('TOPSPEED'),PRE(USU),CREATE,BINDABLE,THREAD
USU:PorCodigo            KEY(USU:Codigo),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Codigo                      STRING(20)
Nombre                      STRING(40)
Clave                       STRING(32)
Nivel                       BYTE
                         END
                     END

!endregion

Access:CLIENTES      &FileManager,THREAD
Relate:CLIENTES      &RelationManager,THREAD
Access:FACTURAS      &FileManager,THREAD
Relate:FACTURAS      &RelationManager,THREAD

FuzzyMatcher         FuzzyClass
GlobalErrors         ErrorClass
INIMgr               INIClass
GlobalRequest        BYTE(0),THREAD
GlobalResponse       BYTE(0),THREAD
VCRRequest           LONG(0),THREAD

  CODE
  GlobalErrors.Init
  INIMgr.Init('.\Gestion.INI', NVD_INI)
  GLO:FechaTrabajo = TODAY()
  Main
  INIMgr.Update
  INIMgr.Kill
  GlobalErrors.Kill
