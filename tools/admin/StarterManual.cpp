#include "StarterManual.h"

#include "data/SqlConnection.h"

namespace StarterManual {

void load(SqlConnection& c)
{
    struct Page {
        const char* subject;
        int page;
        const char* text;
    };
    // At most 1000 characters a page, as the manual window keeps them.
    const Page pages[] = {
        {"CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS", 1,
         "Esta tela mantém o cadastro das matérias-primas usadas nas fórmulas manipuladas: descrição, "
         "unidades, custo, preço de venda, doses, dados de armazenamento e marcas de controle.\n\n"
         "Use o navegador no alto da tela para percorrer, incluir, alterar e excluir matérias-primas. "
         "Durante a edição, a tecla Enter leva ao campo seguinte, como a tecla Tab. Ao sair do último "
         "campo de dose (Dose Máx. %) o cadastro é gravado.\n\n"
         "Os botões da direita abrem os cadastros ligados à matéria-prima corrente: sinônimos, itens "
         "associados, incompatíveis, excipiente, ficha técnica, mEq, última compra e especificações "
         "para o controle de qualidade. Eles ficam bloqueados enquanto um cadastro está em edição; "
         "grave ou cancele a edição para liberá-los."},
        {"CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS", 2,
         "AJUDA E MANUAL\n\n"
         "Clique com o botão direito do mouse sobre um campo ou botão e escolha \"Ajuda\" para abrir "
         "este manual no assunto daquele campo. Nos campos de lista, a tecla F1 abre o manual no "
         "último assunto escolhido.\n\n"
         "Cada assunto tem páginas de até 1000 caracteres. Use as setas no pé da janela para passar "
         "de página. Com o botão direito sobre o texto você pode incluir uma nova página ou excluir a "
         "página corrente. O texto digitado é gravado ao mudar de página, ao incluir uma página e ao "
         "fechar a janela."},
        {"NAVEGADOR", 1,
         "O navegador tem dez botões, da esquerda para a direita:\n\n"
         "1. Primeiro: vai para a primeira matéria-prima.\n"
         "2. Anterior: volta uma matéria-prima.\n"
         "3. Próximo: avança uma matéria-prima.\n"
         "4. Último: vai para a última matéria-prima.\n"
         "5. Incluir: começa um novo cadastro, já com o próximo código e os valores padrão.\n"
         "6. Excluir: apaga a matéria-prima corrente, depois de pedir confirmação, junto com seus "
         "sinônimos, incompatíveis e itens associados.\n"
         "7. Editar: passa o cadastro corrente para edição.\n"
         "8. Gravar: grava as alterações.\n"
         "9. Cancelar: desfaz as alterações ainda não gravadas.\n"
         "10. Atualizar: lê de novo a lista, trazendo as alterações feitas em outras estações.\n\n"
         "A lista segue a ordem alfabética da descrição."},
        {"MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO", 1,
         "A descrição é o nome da matéria-prima em todo o sistema, com até 40 caracteres.\n\n"
         "Ao digitar, o nome é padronizado: primeira letra maiúscula, as demais minúsculas, sem "
         "acentos e sem apóstrofos. Se já existir uma matéria-prima com o mesmo nome, o novo cadastro "
         "é abandonado e a existente é mostrada. Se o nome for igual a uma descrição da tabela DCB, o "
         "código DCB é preenchido sozinho.\n\n"
         "Em um cadastro já gravado a descrição não pode ser digitada por cima, porque o nome está "
         "gravado em várias outras tabelas. Para trocá-lo, clique no pequeno botão ao lado do campo: "
         "o novo nome é aplicado em todas elas de uma só vez."},
        {"CUSTO UNITÁRIO R$", 1,
         "Custo de compra da matéria-prima por unidade de estoque (grama ou mililitro), em reais.\n\n"
         "Ao sair deste campo o valor unitário de venda é recalculado:\n"
         "Valor de venda = Custo unitário x Multiplicador / Divisor de unidade.\n\n"
         "O custo não pode ser menor que R$ 0,0001; um valor menor mostra um aviso e o cursor volta "
         "ao campo para a correção.\n\n"
         "Somente usuários com acesso ao módulo financeiro podem alterar o custo e o preço. Para os "
         "demais o cursor salta para a unidade de estoque e um clique no campo mostra \"Acesso "
         "negado\"."},
        {"MULTIPLICADOR", 1,
         "Fator aplicado sobre o custo para formar o preço de venda. Exemplo: custo R$ 10,00 e "
         "multiplicador 3 dão um valor de venda de R$ 30,00 (com divisor de unidade 1).\n\n"
         "Ao sair do campo o valor unitário de venda é recalculado: custo x multiplicador / divisor "
         "de unidade. O campo só pode ser alterado por usuários com acesso ao módulo financeiro.\n\n"
         "Para elevar de uma vez todos os multiplicadores abaixo de um mínimo, clique com o botão "
         "direito sobre o valor unitário de venda e escolha \"Definir multiplicador mínimo\". Os "
         "preços de todas as matérias-primas são então recalculados."},
        {"VALOR UNITÁRIO DE VENDA", 1,
         "Preço de venda por unidade, calculado pelo sistema:\n"
         "Custo unitário x Multiplicador / Divisor de unidade.\n\n"
         "O cálculo é refeito ao sair dos campos de custo, multiplicador e divisor de unidade (e "
         "também dos fatores de correção e de diluição). Um divisor vazio ou zero passa a valer 1. "
         "Exemplo: custo 10, multiplicador 3 e divisor 4 dão 7,50.\n\n"
         "Com o botão direito sobre este campo ou sobre o seu título há duas opções: \"Definir "
         "multiplicador mínimo\" e \"Recalcular todos os preços\", que refaz o cálculo para todas as "
         "matérias-primas do cadastro.\n\n"
         "Somente usuários com acesso ao módulo financeiro podem alterar este campo."},
        {"SINÔNIMOS", 1,
         "Outros nomes pelos quais a matéria-prima é conhecida. A pesquisa procura também pelos "
         "sinônimos quando nenhuma descrição começa com o texto digitado.\n\n"
         "Clique em \"Sinônimos\", digite o nome na tabela e tecle Enter. O nome é padronizado como "
         "a descrição. Um sinônimo igual à descrição de outra matéria-prima é recusado, pois cada "
         "nome deve levar a uma única matéria-prima.\n\n"
         "Para excluir um sinônimo, selecione a linha e tecle Ctrl+Delete, confirmando em seguida. "
         "Feche com o botão \"Fechar\"."},
        {"ITENS ASSOCIADOS", 1,
         "Outras matérias-primas que acompanham esta na fórmula, cada uma com um percentual.\n\n"
         "Clique em \"Itens Assoc.\" e digite o nome do item na coluna Substância. Se o nome não for "
         "exatamente o de uma matéria-prima cadastrada (ou de um sinônimo), aparece a lista das opções "
         "mais próximas: escolha com Enter ou desista com Esc. A unidade e o código do item são "
         "copiados do cadastro escolhido.\n\n"
         "Na coluna % informe o percentual e em \"Aplicar % sobre\" escolha Tudo (o total da fórmula) "
         "ou Componente (a quantidade desta matéria-prima).\n\n"
         "Para excluir um item use Ctrl+Delete. Feche com o botão \"OK\"."},
        {"INCOMPATÍVEIS", 1,
         "Substâncias que não devem ser manipuladas junto com esta matéria-prima.\n\n"
         "Clique em \"Incompatíveis\" e digite o nome da substância. Como nos itens associados, o "
         "nome é procurado no cadastro e nos sinônimos; se não houver um nome exato, escolha na lista "
         "das opções mais próximas com Enter, ou desista com Esc.\n\n"
         "Uma matéria-prima não pode ser incompatível com ela mesma.\n\n"
         "Para excluir uma substância da lista use Ctrl+Delete. Feche com o botão \"OK\"."},
        {"IDENTIFICAÇÃO DO USUÁRIO", 1,
         "Ao abrir o programa, informe o seu nome de usuário e a sua senha e tecle Enter. O nome vem "
         "preenchido com o usuário do computador.\n\n"
         "Somente usuários com permissão para este programa entram no cadastro. A permissão do "
         "módulo financeiro decide se o usuário pode alterar custo, multiplicador, preço, comissão e "
         "custo fixo.\n\n"
         "O usuário precisa estar ligado a uma estação de trabalho; sem ela o programa é encerrado. "
         "O código da estação aparece no título da janela.\n\n"
         "O botão \"Cancela\" (ou a tecla Esc) fecha o programa. Usuários, senhas e permissões são "
         "mantidos pelo administrador do sistema."},
    };
    c.inTransaction([&] {
        for (const Page& p : pages)
            c.run(QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)"),
                  {QString::fromUtf8(p.subject), p.page, QString::fromUtf8(p.text)});
    });
}

} // namespace StarterManual
